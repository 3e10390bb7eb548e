/*
 * Describes the interface's enums and components to the shared TypeRegistry by pairing name
 * strings with enum numbers and member pointers. Enums are registered first, then the components,
 * with Graphic ahead of the Image and Text that name it as their base.
 */
#include "engine/ui/UiTypes.h"

#include "engine/core/TypeRegistry.h"
#include "engine/render/RenderTypes.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"

namespace engine {

// Names are string literals, so renaming a C++ member leaves its registered name as it was, and a
// new member is not registered until a Field line is added for it.
void RegisterUiTypes() {
    TypeRegistry& r = TypeRegistry::Get();
    // The numbers are written out by hand and do not follow the C++ enumerators, so reordering or
    // adding values there needs the same change here.
    r.RegisterEnum<ImageType>("ImageType", {{"Simple", 0}, {"Filled", 1}});
    r.RegisterEnum<ImageFillMethod>("ImageFillMethod",
                                    {{"Horizontal", 0}, {"Vertical", 1}, {"Radial360", 2}});
    r.RegisterEnum<ScrollMovement>("ScrollMovement", {{"Unrestricted", 0}, {"Clamped", 1}});
    r.RegisterEnum<LayoutKind>("LayoutKind", {{"Vertical", 0}, {"Horizontal", 1}, {"Grid", 2}});
    RegisterTextAlignEnum();

    // sortOrder is the first thing the canvas walk sorts by, ahead of hierarchy order.
    r.Register<Canvas>("Canvas")
        .Field("sortOrder", &Canvas::sortOrder)
        .Field("referenceResolution", &Canvas::referenceResolution)
        .Field("matchWidthOrHeight", &Canvas::matchWidthOrHeight);
    r.Register<RectTransform>("RectTransform")
        .Field("anchorMin", &RectTransform::anchorMin)
        .Field("anchorMax", &RectTransform::anchorMax)
        .Field("pivot", &RectTransform::pivot)
        .Field("anchoredPosition", &RectTransform::anchoredPosition)
        .Field("sizeDelta", &RectTransform::sizeDelta);
    // Abstract because it only carries the fields shared by its kinds; Image and Text take color
    // and raycastTarget through Base instead of listing them again.
    r.Register<Graphic>("Graphic")
        .Abstract()
        .Field("color", &Graphic::color)
        .Field("raycastTarget", &Graphic::raycastTarget);
    r.Register<Image>("Image")
        .Base<Graphic>()
        .Field("sprite", &Image::sprite)
        .Field("type", &Image::type)
        .Field("fillMethod", &Image::fillMethod)
        .Field("fillOrigin", &Image::fillOrigin)
        .Field("fillAmount", &Image::fillAmount)
        .Field("fillClockwise", &Image::fillClockwise)
        .Field("preserveAspect", &Image::preserveAspect);
    r.Register<Text>("Text")
        .Base<Graphic>()
        .Field("text", &Text::text)
        .Field("fontSize", &Text::fontSize)
        .Field("alignment", &Text::alignment)
        .Field("bold", &Text::bold)
        .Field("wrap", &Text::wrap);
    // Registered without Graphic as a base: a button refers to the graphic through targetGraphic
    // and has no color field of its own.
    r.Register<Button>("Button")
        .Field("interactable", &Button::interactable)
        .Field("targetGraphic", &Button::targetGraphic)
        .Field("normalColor", &Button::normalColor)
        .Field("pressedColor", &Button::pressedColor)
        .Field("disabledColor", &Button::disabledColor);
    // The canvas walk reads alpha, blocksRaycasts and ignoreParentGroups; interactable plays no
    // part in drawing or raycasts there.
    r.Register<CanvasGroup>("CanvasGroup")
        .Field("alpha", &CanvasGroup::alpha)
        .Field("interactable", &CanvasGroup::interactable)
        .Field("blocksRaycasts", &CanvasGroup::blocksRaycasts)
        .Field("ignoreParentGroups", &CanvasGroup::ignoreParentGroups);
    // With no viewport set, the canvas walk clips the scroll view's own object instead.
    r.Register<ScrollRect>("ScrollRect")
        .Field("content", &ScrollRect::content)
        .Field("viewport", &ScrollRect::viewport)
        .Field("horizontal", &ScrollRect::horizontal)
        .Field("vertical", &ScrollRect::vertical)
        .Field("movementType", &ScrollRect::movementType)
        .Field("inertia", &ScrollRect::inertia)
        .Field("decelerationRate", &ScrollRect::decelerationRate);
    // Padding is in canvas units; positive values widen the clip and negative ones narrow it.
    r.Register<RectMask>("RectMask").Field("padding", &RectMask::padding);
    r.Register<LayoutGroup>("LayoutGroup")
        .Field("layout", &LayoutGroup::layout)
        .Field("padding", &LayoutGroup::padding)
        .Field("spacing", &LayoutGroup::spacing)
        .Field("cellSize", &LayoutGroup::cellSize)
        .Field("constraintCount", &LayoutGroup::constraintCount)
        .Field("childAlignment", &LayoutGroup::childAlignment)
        .Field("stretchChildren", &LayoutGroup::stretchChildren)
        .Field("fitContent", &LayoutGroup::fitContent);
}

}  // namespace engine
