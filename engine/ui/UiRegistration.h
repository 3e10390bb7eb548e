#pragma once
// The ui subsystem's registration list: its component and enum types.

namespace engine {

/// Registers the interface's component types (Canvas, RectTransform, Image, Text, Button, CanvasGroup,
/// ScrollRect, RectMask, LayoutGroup) and enums with their fields. Safe to call more than once.
void RegisterUiTypes();

}  // namespace engine
