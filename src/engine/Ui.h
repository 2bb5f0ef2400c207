#pragma once
// The UI model: canvases, labels, images, buttons, input fields and pointer triggers.
#include <functional>
#include <string>
#include <vector>

#include "engine/Object.h"

namespace engine {

// A canvas fills the world's layout area (the screen, or a portrait column of a wide one). Its
// units scale with that area so that the reference resolution always fits whole (`expand`):
// the room left over goes to the longer side. Without `expand`, `match` blends following the
// width (0) and the height (1), and the reference may be cut.
class Canvas : public Component {
public:
    int sortingOrder = 0;
    Vec2 referenceResolution{1080, 1920};
    bool expand = true;
    float match = 0.5f;
    float scaleFactor(int areaW, int areaH) const;
    // Pixels per canvas unit in its world's layout area.
    float scale() const;
};

// Something drawn in the UI; it can catch pointer rays.
class Graphic : public Component {
public:
    Color color = kWhite;
    bool raycastTarget = true;
    // The least width and height, in canvas units, of the area about its rectangle's centre
    // that catches touches: a small picture keeps its look and still takes a thumb.
    Vec2 touchSize{0, 0};
    // Fades `color` to `target` over `seconds` (real time when ignoreTimeScale), alpha included.
    void crossFadeColor(Color target, float seconds, bool ignoreTimeScale);
    bool fading() const { return m_fading; }

protected:
    Graphic() = default;
    void engineStep() override;

private:
    Color m_fadeFrom, m_fadeTo;
    double m_fadeStart = 0;
    float m_fadeTotal = 0;
    bool m_fading = false;
    uint64_t m_fadeFrame = 0;
    bool m_fadeReal = true;
};

enum class TextAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight
};

// One run of rich text with its own size and colour.
struct TextRun {
    std::string text;
    int size = 0;
    Color color;
};
// Splits `<size=N>`, `<color=NAME|#RRGGBB[AA]>` (and their closing tags), `<b>` and `<i>` into
// runs. Tags that do not parse are kept as text, as the original toolkit does.
std::vector<TextRun> parseRichText(const std::string& text, int baseSize, Color baseColor);
// The text without its tags.
std::string stripRichText(const std::string& text);

class Label : public Graphic {
public:
    Label() { raycastTarget = false; }
    std::string text;
    int fontSize = 40;
    TextAnchor alignment = TextAnchor::MiddleCenter;
    bool richText = true;
    bool wrap = true;
    bool bold = false;
};

enum class FillMethod { None, Horizontal, Vertical, Radial };

class Image : public Graphic {
public:
    std::string sprite;  // empty: a plain coloured rectangle
    FillMethod fillMethod = FillMethod::None;
    float fillAmount = 1;
    bool preserveAspect = false;
};

class Button : public Component {
public:
    bool interactable = true;
    std::vector<std::function<void()>> onClick;
    Color normalColor = kWhite;
    Color disabledColor{0.55f, 0.55f, 0.55f, 0.8f};
    void addListener(std::function<void()> f) { onClick.push_back(std::move(f)); }
    void press();  // runs the click actions
};

class InputField : public Component {
public:
    std::string text;
    std::string placeholder;
    size_t characterLimit = 32;  // characters; 0: no limit
    std::vector<std::function<void(const std::string&)>> onValueChanged;
    void setText(const std::string& t);
};

// A view whose content scrolls up and down. Its object's rectangle is the viewport: its
// children draw only inside it and catch touches only there. A drag that starts in it, or the
// mouse wheel over it, moves `content` between where it was laid out and where its lowest
// child's bottom meets the viewport's (or as far as children standing above the viewport
// need). A pointer-down trigger inside the view waits for the release and fires only if the
// pointer did not drag, so that touching a row to scroll it does not also choose it.
class ScrollRect : public Component {
public:
    Object* content = nullptr;
    float wheelStep = 165;  // canvas units per notch of the mouse wheel
    float dragSlop = 20;    // canvas units the pointer moves before a touch becomes a drag
    // Moves the content up by `units` canvas units (down when negative), as far as its
    // children allow; returns how far it moved.
    float scrollBy(float units);
    // Canvas units the content can still move up (to show what is below) and down.
    void range(float& up, float& down) const;
    // How far the content has been moved up, in canvas units.
    float offset() const { return m_offset; }

private:
    float m_offset = 0;
};

// A pointer-down trigger, added to an object at run time.
class PointerTrigger : public Component {
public:
    std::vector<std::function<void()>> onPointerDown;
    void addPointerDown(std::function<void()> f) { onPointerDown.push_back(std::move(f)); }
    void fire();
};

}  // namespace engine
