/*
 * Enters the interface's enums and component types in the shared TypeRegistry, each under a text
 * name.
 */
#include "engine/ui/UiRegistration.h"

#include "engine/core/Reflect.h"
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

void RegisterUiTypes() {
    TypeRegistry& r = TypeRegistry::Get();
    // Each name is tied to a number by hand, so renumbering one of these enums means changing its
    // list here as well.
    r.AddEnum<ImageType>("ImageType", {{"Simple", 0}, {"Filled", 1}});
    r.AddEnum<ImageFillMethod>("ImageFillMethod", {{"Horizontal", 0}, {"Vertical", 1}, {"Radial360", 2}});
    r.AddEnum<ScrollMovement>("ScrollMovement", {{"Unrestricted", 0}, {"Clamped", 1}});
    r.AddEnum<LayoutKind>("LayoutKind", {{"Vertical", 0}, {"Horizontal", 1}, {"Grid", 2}});
    RegisterTextAlignEnum();
    r.Add<Canvas>("Canvas");
    r.Add<RectTransform>("RectTransform");
    // Graphic is also the base that Text's Reflect names, and it is entered ahead of Text here.
    r.Add<Graphic>("Graphic");
    r.Add<Image>("Image");
    r.Add<Text>("Text");
    r.Add<Button>("Button");
    r.Add<CanvasGroup>("CanvasGroup");
    r.Add<ScrollRect>("ScrollRect");
    r.Add<RectMask>("RectMask");
    r.Add<LayoutGroup>("LayoutGroup");
}

}  // namespace engine
