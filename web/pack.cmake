# Makes the page's data smaller (cmake -P, run by web/web.cmake at build time):
# - a copy of content/ with its PNG pictures packed again by optipng (lossless: the same pixels,
#   the same 8-bit RGBA)
# - the two fonts cut down to the letters a European game can show (Latin, Greek, Cyrillic,
#   punctuation and common signs) and every character the catalogue's texts use
# Arguments: -DCONTENT= -DOUT= -DFONT_DIR= -DOPTIPNG= -DPYFTSUBSET=
foreach(arg CONTENT OUT FONT_DIR OPTIPNG PYFTSUBSET)
  if(NOT ${arg})
    message(FATAL_ERROR "pack.cmake: -D${arg}= is missing")
  endif()
endforeach()

file(REMOVE_RECURSE "${OUT}/content" "${OUT}/fonts")
file(MAKE_DIRECTORY "${OUT}/fonts")
file(COPY "${CONTENT}" DESTINATION "${OUT}")
file(GLOB pictures "${OUT}/content/sprites/*.png")
# Kept as 8-bit RGBA (-nc -nb -np): the web's image loader (stb_image) turns a reduced
# palette or bit depth into pictures that draw as nothing.
execute_process(COMMAND "${OPTIPNG}" -quiet -o2 -nc -nb -np ${pictures} RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "pack.cmake: optipng failed (${status})")
endif()

file(GLOB texts "${CONTENT}/*.json")
file(WRITE "${OUT}/fonts/text.txt" "")
foreach(t ${texts})
  file(READ "${t}" body)
  file(APPEND "${OUT}/fonts/text.txt" "${body}")
endforeach()
set(ranges "U+0020-024F,U+0370-03FF,U+0400-04FF,U+1E00-1EFF,U+2000-206F,U+20A0-20CF,U+2100-214F,U+2190-21FF,U+2200-22FF,U+2300-23FF,U+2500-257F,U+25A0-25FF,U+2600-26FF,U+2700-27BF,U+FFFD")
foreach(font DejaVuSans DejaVuSans-Bold)
  execute_process(COMMAND "${PYFTSUBSET}" "${FONT_DIR}/${font}.ttf" "--unicodes=${ranges}"
                          "--text-file=${OUT}/fonts/text.txt" "--layout-features=*" --notdef-outline
                          "--output-file=${OUT}/fonts/${font}.ttf"
                  RESULT_VARIABLE status ERROR_QUIET)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "pack.cmake: pyftsubset failed on ${font}.ttf (${status})")
  endif()
endforeach()
file(TOUCH "${OUT}/packed")
