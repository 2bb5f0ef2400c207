# The web build (emcmake cmake, run by scripts/web): SDL2, its helpers and zlib come from
# TRIAD_WEB_PREFIX, where scripts/web builds them from Debian's sources; the header-only
# libraries are the system's headers, linked into a folder of their own so the compiler sees
# nothing else of /usr/include.
set(TRIAD_WEB_PREFIX "" CACHE PATH "Folder of SDL2, SDL2_ttf, SDL2_image and SDL2_mixer built for the web")
if(NOT EXISTS "${TRIAD_WEB_PREFIX}/lib/libSDL2.a")
  message(FATAL_ERROR "TRIAD_WEB_PREFIX (\"${TRIAD_WEB_PREFIX}\") holds no SDL2 built for the web; "
                      "build through scripts/web")
endif()
# Ahead of emscripten's own sysroot, whose SDL2 config asks for the SDL port (a download).
list(PREPEND CMAKE_FIND_ROOT_PATH "${TRIAD_WEB_PREFIX}")
list(PREPEND CMAKE_PREFIX_PATH "${TRIAD_WEB_PREFIX}")
set(SDL2_DIR "${TRIAD_WEB_PREFIX}/lib/cmake/SDL2" CACHE PATH "" FORCE)

find_package(SDL2 REQUIRED CONFIG)
find_package(Freetype REQUIRED)
find_package(SDL2_ttf REQUIRED CONFIG)
# SDL2_image reads PNG through its bundled stb_image, yet its config file asks for libpng.
add_library(PNG::PNG INTERFACE IMPORTED)
find_package(SDL2_image REQUIRED CONFIG)
find_package(SDL2_mixer REQUIRED CONFIG)
# The static builds' targets carry a -static suffix; the layers name the plain ones.
foreach(lib SDL2::SDL2 SDL2_ttf::SDL2_ttf SDL2_image::SDL2_image SDL2_mixer::SDL2_mixer)
  if(NOT TARGET ${lib})
    add_library(${lib} INTERFACE IMPORTED)
    target_link_libraries(${lib} INTERFACE ${lib}-static)
  endif()
endforeach()

find_package(ZLIB REQUIRED)
# The page runs on one thread: the PNG writer's workers are never started there (the runtime
# reports one core), so the build needs no threads library.
add_library(Threads::Threads INTERFACE IMPORTED)

set(host_include "${CMAKE_BINARY_DIR}/host-include")
file(MAKE_DIRECTORY "${host_include}")
foreach(dir fmt nlohmann glm CLI)
  if(NOT EXISTS "/usr/include/${dir}")
    message(FATAL_ERROR "/usr/include/${dir} is missing: scripts/web installs its package")
  endif()
  file(CREATE_LINK "/usr/include/${dir}" "${host_include}/${dir}" SYMBOLIC)
endforeach()
foreach(lib fmt::fmt glm::glm nlohmann_json::nlohmann_json CLI11::CLI11)
  add_library(${lib} INTERFACE IMPORTED)
  target_include_directories(${lib} SYSTEM INTERFACE "${host_include}")
endforeach()
target_compile_definitions(fmt::fmt INTERFACE FMT_HEADER_ONLY)

# The game throws and catches (content errors, script errors).
add_compile_options(-fwasm-exceptions -Wno-deprecated-experimental-coroutine)
add_link_options(-fwasm-exceptions)

# Turns the game's executable into the page: triad.js, triad.wasm and triad.data (the
# catalogue, pictures, sounds and the font) beside index.html.
function(triad_web_page target)
  set(site "${CMAKE_BINARY_DIR}/site")
  set(web "${CMAKE_SOURCE_DIR}/web")
  set(font /usr/share/fonts/truetype/dejavu)
  set_target_properties(${target} PROPERTIES OUTPUT_NAME triad SUFFIX ".js"
                                             RUNTIME_OUTPUT_DIRECTORY "${site}")
  # The data as packed by web/pack.cmake: pictures packed again, fonts cut down.
  set(packed "${CMAKE_BINARY_DIR}/packed")
  find_program(TRIAD_OPTIPNG optipng NO_CMAKE_FIND_ROOT_PATH REQUIRED)
  find_program(TRIAD_PYFTSUBSET pyftsubset NO_CMAKE_FIND_ROOT_PATH REQUIRED)
  file(GLOB_RECURSE content CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/content/*")
  add_custom_command(OUTPUT "${packed}/packed"
                     DEPENDS ${content} "${web}/pack.cmake"
                     COMMAND ${CMAKE_COMMAND} "-DCONTENT=${CMAKE_SOURCE_DIR}/content" "-DOUT=${packed}"
                             "-DFONT_DIR=${font}" "-DOPTIPNG=${TRIAD_OPTIPNG}"
                             "-DPYFTSUBSET=${TRIAD_PYFTSUBSET}" -P "${web}/pack.cmake")
  add_custom_target(${target}_packed DEPENDS "${packed}/packed")
  add_dependencies(${target} ${target}_packed)
  target_link_options(${target} PRIVATE
    -sENVIRONMENT=web
    -sALLOW_MEMORY_GROWTH=1
    -sINITIAL_MEMORY=64MB
    -sEXPORTED_FUNCTIONS=_main,_triad_script,_triad_play,_triad_pause,_triad_locate,_triad_frame_times,_triad_frame_kinds
    -sEXPORTED_RUNTIME_METHODS=ccall,FS
    -lidbfs.js
    "--js-library=${web}/library.js"
    "--pre-js=${web}/pre.js"
    "--preload-file=${packed}/content@/content"
    "--preload-file=${packed}/fonts/DejaVuSans.ttf@${font}/DejaVuSans.ttf"
    "--preload-file=${packed}/fonts/DejaVuSans-Bold.ttf@${font}/DejaVuSans-Bold.ttf")
  set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS
               "${packed}/packed" "${web}/library.js" "${web}/pre.js")
  set(pages)
  file(GLOB icons RELATIVE "${web}" CONFIGURE_DEPENDS "${web}/icons/*.png")
  foreach(file index.html manifest.webmanifest ${icons})
    add_custom_command(OUTPUT "${site}/${file}" DEPENDS "${web}/${file}"
                       COMMAND ${CMAKE_COMMAND} -E copy "${web}/${file}" "${site}/${file}")
    list(APPEND pages "${site}/${file}")
  endforeach()
  find_program(TRIAD_NODE node NO_CMAKE_FIND_ROOT_PATH REQUIRED)
  # The page's own messages come from the catalogue's words, written into page.js, and so do
  # the sizes of the program and the data, for the loading bar.
  set(words "${CMAKE_SOURCE_DIR}/content/words.json")
  add_custom_command(OUTPUT "${site}/page.js"
                     DEPENDS "${web}/page.js" "${web}/words.mjs" "${words}" ${target}
                     COMMAND ${TRIAD_NODE} "${web}/words.mjs" "${words}" "${web}/page.js"
                             "${site}/page.js" "${site}")
  list(APPEND pages "${site}/page.js")
  # The service worker names the build and every file of it, so it is written last.
  add_custom_command(OUTPUT "${site}/sw.js"
                     DEPENDS ${pages} ${target} "${web}/sw.js" "${web}/stamp.mjs"
                     COMMAND ${TRIAD_NODE} "${web}/stamp.mjs" "${web}/sw.js" "${site}")
  add_custom_target(${target}_page ALL DEPENDS ${pages} "${site}/sw.js")
endfunction()
