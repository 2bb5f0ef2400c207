/*
 * Keeps an image on the picture for its animator's current state, changing the sprite only when
 * the state does.
 */
#include "menu/SplashPicture.h"

#include <algorithm>
#include <cctype>

void SplashPicture::frame() {
    if (anim->current() == m_shown) return;
    m_shown = anim->current();
    std::string s = m_shown;
    std::transform(s.begin(), s.end(), s.begin(),
                   [](unsigned char ch) { return char(std::tolower(ch)); });
    image->sprite = s.empty() ? "" : "map_" + s;
}
