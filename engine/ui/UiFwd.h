#pragma once
// Forward declarations of the screen interface's classes, for headers that name them only as
// Ref<T>, pointer, reference, parameter or return type. Code that uses one includes its header.

namespace engine {

class Button;
class Canvas;
class CanvasGroup;
class Graphic;
class IPointerHandler;
class Image;
class LayoutGroup;
class RectMask;
class RectTransform;
class ScrollRect;
class SpriteInfo;
class Text;
class UiSystem;

}  // namespace engine
