/*
 * Assembles simple screens from engine objects, each helper building on a smaller one: a button is
 * a panel with a label, and panels and texts are areas with one more component. Positions are
 * anchor fractions of the parent, so layouts follow the window's size. Without a runtime, or with
 * a null parent, the helpers create nothing and return null, which the caller has to check.
 */
#include "game/platform/desktop/DesktopUi.h"

#include "engine/core/Runtime.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace game {

namespace {

// With no offset and no extra size the rectangle is exactly the anchored part of its parent:
// anchors 0.1 to 0.9 in a parent 1000 wide give 800, from 100 to 900.
void Stretch(engine::RectTransform& rect, const engine::Vec2& anchorMin, const engine::Vec2& anchorMax) {
    rect.anchorMin = anchorMin;
    rect.anchorMax = anchorMax;
    rect.pivot = {0.5f, 0.5f};
    rect.anchoredPosition = {0, 0};
    rect.sizeDelta = {0, 0};
}

}  // namespace

engine::GameObject* DesktopUi::MakeScreen(const std::string& name, int sortOrder,
                                          const engine::Color& backdrop) {
    engine::Runtime* rt = engine::Runtime::Current();
    if (rt == nullptr) return nullptr;
    engine::GameObject* root = rt->CreateObject(name);
    rt->DontDestroyOnLoad(root);
    root->AddComponent<engine::Canvas>()->sortOrder = sortOrder;
    // Anchors 0 to 1 on both axes make the backdrop cover the whole canvas.
    Stretch(*root->AddComponent<engine::RectTransform>(), {0, 0}, {1, 1});
    root->AddComponent<engine::Image>()->color = backdrop;
    return root;
}

engine::GameObject* DesktopUi::MakeArea(engine::GameObject* parent, const std::string& name,
                                        const engine::Vec2& anchorMin, const engine::Vec2& anchorMax) {
    engine::Runtime* rt = engine::Runtime::Current();
    // Accepting a null parent lets a failed step pass its null on to the next helper without a
    // check in between.
    if (rt == nullptr || parent == nullptr) return nullptr;
    engine::GameObject* go = rt->CreateObject(name, parent);
    Stretch(*go->AddComponent<engine::RectTransform>(), anchorMin, anchorMax);
    return go;
}

engine::Image* DesktopUi::MakePanel(engine::GameObject* parent, const std::string& name,
                                    const engine::Vec2& anchorMin, const engine::Vec2& anchorMax,
                                    const engine::Color& color) {
    engine::GameObject* go = MakeArea(parent, name, anchorMin, anchorMax);
    if (go == nullptr) return nullptr;
    auto* image = go->AddComponent<engine::Image>();
    image->color = color;
    return image;
}

engine::Text* DesktopUi::MakeText(engine::GameObject* parent, const std::string& name,
                                  const std::string& text, int fontSize, const engine::Vec2& anchorMin,
                                  const engine::Vec2& anchorMax, const engine::Color& color) {
    engine::GameObject* go = MakeArea(parent, name, anchorMin, anchorMax);
    if (go == nullptr) return nullptr;
    auto* label = go->AddComponent<engine::Text>();
    label->text = text;
    label->fontSize = fontSize;
    label->alignment = engine::TextAlign::MiddleCenter;
    label->color = color;
    // Labels never take the pointer from the button or panel they sit on.
    label->raycastTarget = false;
    return label;
}

engine::Button* DesktopUi::MakeButton(engine::GameObject* parent, const std::string& name,
                                      const std::string& label, const engine::Vec2& anchorMin,
                                      const engine::Vec2& anchorMax, const engine::Color& color) {
    engine::Image* image = MakePanel(parent, name, anchorMin, anchorMax, color);
    if (image == nullptr) return nullptr;
    auto* button = image->gameObject().AddComponent<engine::Button>();
    // The panel's image is both the button's face and what the pointer hits.
    button->targetGraphic = image;
    // The label fills the button in the default white at a fixed size of 40, whatever the button's
    // size, so long words need a wide button. Only the button is returned; the text is reachable
    // as its child "Label".
    MakeText(&image->gameObject(), "Label", label, 40, {0, 0}, {1, 1});
    return button;
}

}  // namespace game
