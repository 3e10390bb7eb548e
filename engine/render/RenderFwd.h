#pragma once
// Forward declarations of the renderer's classes, for headers that name them only as
// Ref<T>, pointer, reference, parameter or return type. Code that uses one includes its header.

namespace engine {

class Camera;
class DevOverlay;
class Draw2DBatcher;
class Font;
class FontAtlas;
class FrameBuilder;
class GlProgram;
class GlRenderer;
class ImageFile;
class Light;
class MaterialPropertyBlock;
class MaterialUniforms;
class Mesh;
class MeshGenerator;
class MeshRenderer;
class NullRenderer;
class ParticleSystem;
struct RenderFrame;
class RenderSettings;
class RenderSystem;
class Renderer;
class SpriteRenderer;
class TextLayout;
class TextMesh;
class Window;

}  // namespace engine
