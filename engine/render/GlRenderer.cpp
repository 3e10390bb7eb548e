/*
 * Draws a finished RenderFrame with GLES 3 and reads the picture back. Create makes the window's
 * context current, builds the programs and the shared textures, buffers and vertex arrays, and
 * keeps them all in State. Draw runs in a fixed order: shadow map, opaque batches, transparent
 * batches, world quads, interface. Meshes and file textures are uploaded the first time a batch
 * uses them; meshes, font atlases and the shadow map are uploaded or resized again when their
 * version or size changes. Methods that call GL make the context current first, and Draw sets the
 * pipeline state it relies on itself.
 */
#include "engine/render/GlRenderer.h"

#include <GLES3/gl3.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <unordered_map>
#include <vector>

#include "engine/core/Log.h"
#include "engine/render/FontAtlas.h"
#include "engine/render/GlProgram.h"
#include "engine/render/GlShaders.h"
#include "engine/render/MaterialUniforms.h"
#include "engine/render/Mesh.h"
#include "engine/render/RenderFrame.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Window.h"

namespace engine {

// [SECTION] GPU resources
// [SECTION] Set-up
// [SECTION] Frame: shadow pass, meshes, world quads, interface
// [SECTION] Read-back

namespace {

// Mesh vertices as the mesh programs read them.
struct GpuVertex {
    float position[3];
    float normal[3];
    float uv[2];
    uint8_t color[4];
};
// Eight floats and four bytes make 36 with no padding. The attribute pointers set in Upload use
// this size as their stride.
static_assert(sizeof(GpuVertex) == 36);

// The GPU copy of one mesh. The weak pointer lets CollectMeshes notice that the mesh is gone
// without this cache keeping it alive, and `version` is the mesh version last uploaded.
struct GpuMesh {
    std::weak_ptr<const Mesh> mesh;
    GLuint vao = 0, vbo = 0, ibo = 0;
    uint32_t version = UINT32_MAX;
    GLsizei indexCount = 0;
};

// Growing a stream buffer by doubling keeps reallocations rare; contents are replaced every frame.
void Stream(GLuint buffer, size_t& capacity, const void* data, size_t bytes) {
    glBindBuffer(GL_ARRAY_BUFFER, buffer);
    if (bytes > capacity) {
        // With a capacity of 1000 bytes, a request for 1200 allocates 2000, while one for 3000
        // allocates exactly 3000.
        capacity = std::max(bytes, capacity * 2);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(capacity), nullptr, GL_STREAM_DRAW);
    }
    // Reallocating keeps the buffer's name, so attribute pointers already recorded for it in a
    // vertex array stay valid. With zero bytes nothing is copied and `data` may be null.
    if (bytes > 0) glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), data);
}

// Makes an RGBA8 texture that the caller owns, and leaves it bound on the active texture unit. The
// mipmaps are required, not just nicer: the minifying filter reads them, and without them the
// texture would count as incomplete.
GLuint MakeTexture(int w, int h, const void* rgba, bool clamp = true) {
    GLuint t = 0;
    glGenTextures(1, &t);
    glBindTexture(GL_TEXTURE_2D, t);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, clamp ? GL_CLAMP_TO_EDGE : GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, clamp ? GL_CLAMP_TO_EDGE : GL_REPEAT);
    glGenerateMipmap(GL_TEXTURE_2D);
    return t;
}

// Like the three setters below, this writes to the program in use, not to `p` itself, so call
// p.Use() first. A uniform the program lacks, or that the linker dropped as unused, has location
// -1 and is skipped.
void SetMat4(GlProgram& p, const char* name, const Mat4& m) {
    const int loc = p.Uniform(name);
    if (loc >= 0) glUniformMatrix4fv(loc, 1, GL_FALSE, &m[0][0]);
}

void SetVec3(GlProgram& p, const char* name, const Vec3& v) {
    const int loc = p.Uniform(name);
    if (loc >= 0) glUniform3f(loc, v.x, v.y, v.z);
}

void SetFloat(GlProgram& p, const char* name, float v) {
    const int loc = p.Uniform(name);
    if (loc >= 0) glUniform1f(loc, v);
}

void SetInt(GlProgram& p, const char* name, int v) {
    const int loc = p.Uniform(name);
    if (loc >= 0) glUniform1i(loc, v);
}

// Instance attributes 4..7 (matrix columns) and 8 (colour) read from `buffer` starting at `offset`.
void BindInstances(GLuint buffer, GLsizei stride, size_t offset, bool withColor) {
    glBindBuffer(GL_ARRAY_BUFFER, buffer);
    for (GLuint i = 0; i < 4; ++i) {
        glEnableVertexAttribArray(4 + i);
        // The start of a batch goes into the pointer's offset because GLES 3.0 draws have no
        // base-instance argument. For a batch starting at instance 3 of a 64-byte stride the
        // offset is 192, and matrix column 2 is read from 192 + 32 = 224.
        glVertexAttribPointer(4 + i, 4, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<const void*>(offset + 16 * size_t(i)));
        // A divisor of 1 advances the attribute once per instance instead of once per vertex.
        glVertexAttribDivisor(4 + i, 1);
    }
    if (withColor) {
        glEnableVertexAttribArray(8);
        // The colour is expected directly after the 64 bytes of the matrix, so a change to the
        // layout of MeshInstance has to be matched here.
        glVertexAttribPointer(8, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(offset + 64));
        glVertexAttribDivisor(8, 1);
    } else {
        // The shadow and colour passes share each mesh's vertex array, so an array enabled by the
        // other pass must be switched off again. The attribute then reads the constant white set
        // below.
        glDisableVertexAttribArray(8);
        glVertexAttrib4f(8, 1, 1, 1, 1);
    }
}

// Quad corners as the quad program reads them.
void QuadAttributes() {
    // The pointers capture the buffer bound to GL_ARRAY_BUFFER and are stored in the bound vertex
    // array, so both must be bound before the call.
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(QuadVertex),
                          reinterpret_cast<const void*>(offsetof(QuadVertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(QuadVertex),
                          reinterpret_cast<const void*>(offsetof(QuadVertex, uv)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(QuadVertex),
                          reinterpret_cast<const void*>(offsetof(QuadVertex, color)));
}

}  // namespace

/* [SECTION] GPU resources */

struct GlRenderer::State {
    // Declared first and therefore destroyed last: the programs below delete their GL objects
    // after the destructor's body has run and still need the window's context.
    std::shared_ptr<Window> window;
    GlProgram standard, unlit, car, depth, quad;
    std::unordered_map<uint64_t, GpuMesh> meshes;
    std::unordered_map<std::string, GLuint> textures;  // 0: failed to load
    GLuint white = 0, transparent = 0, dot = 0;
    struct FontTexture {
        GLuint id = 0;
        uint64_t version = 0;
        int size = 0;
    } fonts[2];
    GLuint instanceVbo = 0, shadowVbo = 0, quadVbo = 0, uiVbo = 0, quadIbo = 0;
    // The four capacities are in bytes and belong to the stream buffers above, as Stream last
    // allocated them. quadIndexQuads counts quads, not indices or bytes.
    size_t instanceCapacity = 0, shadowCapacity = 0, quadCapacity = 0, uiCapacity = 0, quadIndexQuads = 0;
    GLuint quadVao = 0, uiVao = 0;
    GLuint shadowFbo = 0, shadowTexture = 0;
    int shadowSize = 0;
    uint64_t frames = 0;
    bool reportedError = false;

    ~State() {
        // The names below mean something only in this window's context, so it has to be current
        // before they are deleted.
        if (!window || !window->MakeCurrent()) return;
        for (auto& [id, m] : meshes) {
            glDeleteVertexArrays(1, &m.vao);
            glDeleteBuffers(1, &m.vbo);
            glDeleteBuffers(1, &m.ibo);
        }
        for (auto& [path, t] : textures) {
            if (t) glDeleteTextures(1, &t);
        }
        GLuint tex[] = {white, transparent, dot, fonts[0].id, fonts[1].id, shadowTexture};
        // GL ignores the name 0 in these lists, so a texture that was never made needs no check.
        glDeleteTextures(6, tex);
        GLuint buffers[] = {instanceVbo, shadowVbo, quadVbo, uiVbo, quadIbo};
        glDeleteBuffers(5, buffers);
        GLuint vaos[] = {quadVao, uiVao};
        glDeleteVertexArrays(2, vaos);
        if (shadowFbo) glDeleteFramebuffers(1, &shadowFbo);
    }

    GlProgram& Program(ShaderKind k) {
        switch (k) {
            case ShaderKind::Unlit:
                return unlit;
            case ShaderKind::Car:
                return car;
            default:
                return standard;
        }
    }

    // Returns the GPU copy of a mesh, uploading it when it is new or its version has moved on. An
    // update refills the same buffers, so the names stay. The pointer refers into the map: later
    // insertions leave it valid, but CollectMeshes may erase it, which is why that runs before a
    // frame's first upload.
    GpuMesh* Upload(const std::shared_ptr<const Mesh>& mesh) {
        GpuMesh& g = meshes[mesh->Id()];
        if (g.version == mesh->Version() && g.vao) return &g;
        g.mesh = mesh;
        g.version = mesh->Version();
        if (!g.vao) {
            glGenVertexArrays(1, &g.vao);
            glGenBuffers(1, &g.vbo);
            glGenBuffers(1, &g.ibo);
        }
        std::vector<GpuVertex> vertices(mesh->positions.size());
        for (size_t i = 0; i < vertices.size(); ++i) {
            GpuVertex& v = vertices[i];
            const Vec3& p = mesh->positions[i];
            // The optional arrays may be shorter than the positions or empty. Missing entries
            // become an upward normal, a zero texture coordinate and white, so the mesh programs
            // can always read all four attributes.
            const Vec3 n = i < mesh->normals.size() ? mesh->normals[i] : Vec3(0, 1, 0);
            const Vec2 uv = i < mesh->uvs.size() ? mesh->uvs[i] : Vec2(0);
            const Color c = i < mesh->colors.size() ? mesh->colors[i] : Color::White();
            v = {{p.x, p.y, p.z}, {n.x, n.y, n.z}, {uv.x, uv.y}, {0, 0, 0, 0}};
            const uint32_t packed = PackColor(c);
            // The packed colour is copied byte for byte; the attribute below hands those four
            // bytes to the shader scaled from 0..255 to 0..1.
            std::memcpy(v.color, &packed, 4);
        }
        glBindVertexArray(g.vao);
        glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(GpuVertex)),
                     vertices.data(), GL_STATIC_DRAW);
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(GpuVertex),
                              reinterpret_cast<const void*>(offsetof(GpuVertex, position)));
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(GpuVertex),
                              reinterpret_cast<const void*>(offsetof(GpuVertex, normal)));
        glEnableVertexAttribArray(2);
        glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, sizeof(GpuVertex),
                              reinterpret_cast<const void*>(offsetof(GpuVertex, uv)));
        glEnableVertexAttribArray(3);
        glVertexAttribPointer(3, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(GpuVertex),
                              reinterpret_cast<const void*>(offsetof(GpuVertex, color)));
        // The element buffer binding is stored in the bound vertex array, so this must happen
        // while g.vao is bound. That array is released right after, so that a later element
        // binding cannot change it.
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ibo);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                     static_cast<GLsizeiptr>(mesh->indices.size() * sizeof(uint32_t)), mesh->indices.data(),
                     GL_STATIC_DRAW);
        glBindVertexArray(0);
        g.indexCount = static_cast<GLsizei>(mesh->indices.size());
        return &g;
    }

    // Frees the buffers of meshes nobody holds any more.
    void CollectMeshes() {
        for (auto it = meshes.begin(); it != meshes.end();) {
            // Looks only at whether the mesh still exists. Erasing returns the next entry, so the
            // iterator advances in one branch or the other, never in both.
            if (it->second.mesh.expired()) {
                glDeleteVertexArrays(1, &it->second.vao);
                glDeleteBuffers(1, &it->second.vbo);
                glDeleteBuffers(1, &it->second.ibo);
                it = meshes.erase(it);
            } else {
                ++it;
            }
        }
    }

    // Loads an image file once and caches it by path. A failed load is cached as 0, so the disk is
    // not tried again every frame. The fallback is chosen per call and not stored: the same
    // missing file can be white as a base texture and transparent as a material texture.
    GLuint FileTexture(const std::string& path, GLuint fallback) {
        auto it = textures.find(path);
        if (it == textures.end()) {
            GLuint t = 0;
            if (auto img = ImageFile::Load(path)) t = MakeTexture(img->width, img->height, img->rgba.data());
            it = textures.emplace(path, t).first;
        }
        return it->second ? it->second : fallback;
    }

    // The texture of a quad batch; sets `coverage` for the font atlases and `uvScale` for atlas pixels.
    GLuint QuadTexture(const TextureRef& ref, bool& coverage, Vec2& uvScale) {
        coverage = false;
        uvScale = {1, 1};
        switch (ref.kind) {
            case TextureRef::Kind::White:
                return white;
            case TextureRef::Kind::File:
                return FileTexture(ref.path, white);
            case TextureRef::Kind::ParticleDot:
                return dot;
            case TextureRef::Kind::FontRegular:
            case TextureRef::Kind::FontBold: {
                FontTexture& f = fonts[ref.kind == TextureRef::Kind::FontBold ? 1 : 0];
                coverage = true;
                // Font quads carry texture coordinates in atlas pixels. With an atlas 512 wide the
                // scale is 1/512, so pixel 128 becomes 0.25. The maximum avoids dividing by zero
                // before the first upload has set the size.
                uvScale = {1.0f / std::max(1, f.size), 1.0f / std::max(1, f.size)};
                return f.id;
            }
        }
        return white;
    }

    void UploadFont(int which) {
        const FontAtlas& atlas = FontAtlas::Of(which ? Font::DefaultBold() : Font::Default());
        FontTexture& f = fonts[which];
        // A matching version means the texture is current. Otherwise the whole atlas is sent
        // again, which also covers an atlas that has changed its dimensions.
        if (f.id && f.version == atlas.Version()) return;
        if (!f.id) glGenTextures(1, &f.id);
        glBindTexture(GL_TEXTURE_2D, f.id);
        // Rows hold one byte per pixel, so their length need not be a multiple of 4. Under GL's
        // default alignment of 4 such rows would be read skewed.
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, atlas.Width(), atlas.Height(), 0, GL_RED, GL_UNSIGNED_BYTE,
                     atlas.Pixels().data());
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        f.version = atlas.Version();
        // The width serves as the scale for both axes in QuadTexture, which relies on the atlas
        // being square.
        f.size = atlas.Width();
    }

    // Gives the shadow map the requested size and returns at once when it already has it. A resize
    // gives the same texture new storage, so its old contents are lost and the caller has to
    // render the map again. It leaves the window's framebuffer bound.
    void EnsureShadowMap(int size) {
        if (shadowTexture && shadowSize == size) return;
        if (!shadowTexture) glGenTextures(1, &shadowTexture);
        if (!shadowFbo) glGenFramebuffers(1, &shadowFbo);
        glBindTexture(GL_TEXTURE_2D, shadowTexture);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, size, size, 0, GL_DEPTH_COMPONENT,
                     GL_UNSIGNED_INT, nullptr);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        // Comparison mode makes the shadow sampler return the result of a depth test instead of a
        // depth. With linear filtering the hardware can blend neighbouring results, which softens
        // the edge.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
        glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, shadowTexture, 0);
        // The framebuffer has only a depth attachment, so colour drawing and reading are turned
        // off for it.
        const GLenum none = GL_NONE;
        glDrawBuffers(1, &none);
        glReadBuffer(GL_NONE);
        if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
            Log::Error("shadow map framebuffer incomplete; shadows will be missing");
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        shadowSize = size;
    }

    void EnsureQuadIndices(size_t quads) {
        if (quads <= quadIndexQuads) return;
        // Growth is at least double plus 256. From 1024 quads, asking for 1025 gives max(1025,
        // 2304) = 2304, so a slowly growing frame seldom rebuilds the indices.
        quadIndexQuads = std::max(quads, quadIndexQuads * 2 + 256);
        std::vector<uint32_t> idx(quadIndexQuads * 6);
        for (size_t q = 0; q < quadIndexQuads; ++q) {
            const uint32_t b = static_cast<uint32_t>(q * 4);
            // Two triangles sharing the diagonal from corner 0 to corner 2. Quad 2 starts at
            // vertex 8 and gets 8, 9, 10, 8, 10, 11, so its corners must be stored in order around
            // the edge.
            const uint32_t six[6] = {b, b + 1, b + 2, b, b + 2, b + 3};
            std::memcpy(&idx[q * 6], six, sizeof six);
        }
        // The element buffer binding belongs to the bound vertex array: bind it in both quad arrays.
        for (GLuint vao : {quadVao, uiVao}) {
            glBindVertexArray(vao);
            glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, quadIbo);
        }
        // Both vertex arrays refer to the same buffer, so filling it once serves both. After
        // growing, no vertex array is bound, and callers must bind theirs again.
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(idx.size() * sizeof(uint32_t)),
                     idx.data(), GL_STATIC_DRAW);
        glBindVertexArray(0);
    }
};

/* [SECTION] Set-up */

GlRenderer::GlRenderer(std::unique_ptr<State> state) : s_(std::move(state)) {}

// Defaulted here rather than where State is only declared, because deleting it through the
// unique_ptr needs the complete type.
GlRenderer::~GlRenderer() = default;

std::unique_ptr<GlRenderer> GlRenderer::Create(std::shared_ptr<Window> window, std::string& error) {
    if (!window || !window->MakeCurrent()) {
        error = "no GL context";
        return nullptr;
    }
    auto s = std::make_unique<State>();
    s->window = std::move(window);
    // The chain stops at the first program that fails, so `error` holds that program's name and
    // log. Returning destroys State, which frees whatever was already built.
    if (!s->standard.Build("Standard", glsl::MeshVertex, glsl::StandardFragment, error) ||
        !s->unlit.Build("Unlit", glsl::MeshVertex, glsl::UnlitFragment, error) ||
        !s->car.Build("Car", glsl::MeshVertex, glsl::CarFragment, error) ||
        !s->depth.Build("Depth", glsl::DepthVertex, glsl::DepthFragment, error) ||
        !s->quad.Build("Quad", glsl::QuadVertex, glsl::QuadFragment, error))
        return nullptr;

    const uint8_t whitePixel[4] = {255, 255, 255, 255}, clearPixel[4] = {0, 0, 0, 0};
    s->white = MakeTexture(1, 1, whitePixel);
    s->transparent = MakeTexture(1, 1, clearPixel);
    constexpr int DotSize = 64;
    std::vector<uint8_t> dot(DotSize * DotSize * 4, 255);
    for (int y = 0; y < DotSize; ++y) {
        for (int x = 0; x < DotSize; ++x) {
            const float dx = (x + 0.5f) / DotSize * 2 - 1, dy = (y + 0.5f) / DotSize * 2 - 1;
            const float r = std::sqrt(dx * dx + dy * dy);
            const float a = std::clamp(1 - r, 0.0f, 1.0f);
            // A soft round dot: opacity falls from the centre to the rim along the smooth curve
            // a*a*(3 - 2a), while the colour stays white for tinting. Halfway out a is 0.5 and the
            // alpha is 0.5 * 255, stored as 127; outside the circle a is clamped to 0.
            dot[(y * DotSize + x) * 4 + 3] = static_cast<uint8_t>(a * a * (3 - 2 * a) * 255);
        }
    }
    s->dot = MakeTexture(DotSize, DotSize, dot.data());

    GLuint buffers[5];
    glGenBuffers(5, buffers);
    s->instanceVbo = buffers[0];
    s->shadowVbo = buffers[1];
    s->quadVbo = buffers[2];
    s->uiVbo = buffers[3];
    s->quadIbo = buffers[4];
    glGenVertexArrays(1, &s->quadVao);
    glGenVertexArrays(1, &s->uiVao);
    glBindVertexArray(s->quadVao);
    glBindBuffer(GL_ARRAY_BUFFER, s->quadVbo);
    QuadAttributes();
    glBindVertexArray(s->uiVao);
    glBindBuffer(GL_ARRAY_BUFFER, s->uiVbo);
    QuadAttributes();
    glBindVertexArray(0);
    // Both quad vertex arrays and the index buffer must exist by now, since this call binds the
    // buffer into each array.
    s->EnsureQuadIndices(1024);
    // A small map until the first shadowed frame asks for the real size; the shadow sampler always needs one.
    s->EnsureShadowMap(16);
    return std::unique_ptr<GlRenderer>(new GlRenderer(std::move(s)));
}

Vec2 GlRenderer::ViewportSize() const {
    return s_->window->DrawableSize();
}

std::string GlRenderer::Description() const {
    s_->window->MakeCurrent();
    const auto* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    const auto* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    return std::string(renderer ? renderer : "?") + ", " + (version ? version : "?");
}

/* [SECTION] Frame */

void GlRenderer::Draw(const RenderFrame& frame, RenderStats& stats) {
    State& s = *s_;
    // Zeroed before the early returns, so a skipped frame reports no draws instead of the previous
    // frame's counts.
    stats.drawCalls = 0;
    stats.shadowDrawCalls = 0;
    if (!s.window->MakeCurrent()) return;
    const int vw = static_cast<int>(frame.viewport.x), vh = static_cast<int>(frame.viewport.y);
    if (vw <= 0 || vh <= 0) return;
    ++s.frames;
    // Errors left by others (the overlay's backend makes desktop-GL calls a GLES context refuses) are not
    // ours.
    for (int i = 0; i < 16 && glGetError() != GL_NO_ERROR; ++i) {
    }
    // Once every 300 drawn frames is enough, since a dead mesh only holds memory. It runs before
    // any batch is drawn, so no GpuMesh pointer is in use.
    if (s.frames % 300 == 0) s.CollectMeshes();
    s.UploadFont(0);
    s.UploadFont(1);
    int draws = 0;

    // Everything the overlay or last frame may have left behind is set again here.
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_BLEND);
    glDisable(GL_POLYGON_OFFSET_FILL);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glDepthMask(GL_TRUE);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);

    /* Shadow pass */
    const bool shadows = frame.hasCamera && frame.shadows;
    if (shadows) {
        s.EnsureShadowMap(frame.shadowMapSize);
        glBindFramebuffer(GL_FRAMEBUFFER, s.shadowFbo);
        glViewport(0, 0, s.shadowSize, s.shadowSize);
        // Cleared even when there are no casters; otherwise the shadows of an earlier frame would
        // stay in the map.
        glClear(GL_DEPTH_BUFFER_BIT);
        if (!frame.shadowBatches.empty()) {
            // The matrices of all batches go up in one copy; each batch then reads its own range,
            // starting at b.first.
            Stream(s.shadowVbo, s.shadowCapacity, frame.shadowInstances.data(),
                   frame.shadowInstances.size() * sizeof(Mat4));
            // Thin shapes (planes, sprites' boards) cast from both faces; the offset keeps surfaces off
            // themselves.
            glDisable(GL_CULL_FACE);
            glEnable(GL_POLYGON_OFFSET_FILL);
            glPolygonOffset(2.0f, 4.0f);
            s.depth.Use();
            SetMat4(s.depth, "u_viewProjection", frame.shadowViewProjection);
            for (const ShadowBatch& b : frame.shadowBatches) {
                GpuMesh* g = s.Upload(b.mesh);
                glBindVertexArray(g->vao);
                BindInstances(s.shadowVbo, sizeof(Mat4), size_t(b.first) * sizeof(Mat4), false);
                glDrawElementsInstanced(GL_TRIANGLES, g->indexCount, GL_UNSIGNED_INT, nullptr,
                                        static_cast<GLsizei>(b.count));
                ++draws;
                ++stats.shadowDrawCalls;
            }
            glDisable(GL_POLYGON_OFFSET_FILL);
        }
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
    }

    /* Meshes */
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    // The shadow pass set the viewport to the map's size, so the window's size has to be restored.
    glViewport(0, 0, vw, vh);
    const Color cc = frame.hasCamera ? frame.clearColor : Color::Black();
    glClearColor(cc.r, cc.g, cc.b, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    if (frame.hasCamera) {
        Stream(s.instanceVbo, s.instanceCapacity, frame.instances.data(),
               frame.instances.size() * sizeof(MeshInstance));
        // Uniform values are stored per program, so the frame's values are set in all three before
        // any batch picks one of them.
        for (GlProgram* p : {&s.standard, &s.unlit, &s.car}) {
            p->Use();
            SetMat4(*p, "u_viewProjection", frame.viewProjection);
            SetMat4(*p, "u_shadowViewProjection", frame.shadowViewProjection);
            SetFloat(*p, "u_shadowNormalOffset", frame.shadowTexel * 1.5f);
            // Without a light the colour is zero, and the downward direction only keeps the
            // uniform a valid unit vector.
            SetVec3(*p, "u_lightDir", frame.hasLight ? frame.lightDirection : Vec3(0, -1, 0));
            SetVec3(*p, "u_lightColor", frame.hasLight ? frame.lightColor : Vec3(0));
            SetVec3(*p, "u_ambient", frame.ambient);
            SetFloat(*p, "u_shadowStrength", frame.shadowStrength);
            // The size of one texel in texture coordinates, 1/2048 for a map 2048 wide. It is
            // taken from the map as allocated, which a frame without shadows leaves at its earlier
            // size.
            SetFloat(*p, "u_shadowTexel", 1.0f / std::max(1, s.shadowSize));
            SetInt(*p, "u_shadowRadius", RenderSettings::ShadowFilterRadius());
            SetFloat(*p, "u_shadowsOn", shadows ? 1.0f : 0.0f);
            SetVec3(*p, "u_cameraPos", frame.cameraPosition);
            SetInt(*p, "u_mainTex", 0);
            SetInt(*p, "u_shadowMap", 1);
        }
        // The shadow map stays on unit 1 for all mesh batches, matching u_shadowMap. It is bound
        // even with shadows off.
        glActiveTexture(GL_TEXTURE1);
        glBindTexture(GL_TEXTURE_2D, s.shadowTexture);
        glEnable(GL_CULL_FACE);
        glCullFace(GL_BACK);

        auto drawBatches = [&](const std::vector<MeshBatch>& batches) {
            for (const MeshBatch& b : batches) {
                GlProgram& p = s.Program(b.shader);
                p.Use();
                // The previous batch may have left a material texture's unit active, and a file
                // loaded by FileTexture binds itself to the active unit. Selecting unit 0 first
                // keeps the shadow map's binding intact.
                glActiveTexture(GL_TEXTURE0);
                glBindTexture(GL_TEXTURE_2D, b.texture.kind == TextureRef::Kind::File
                                                 ? s.FileTexture(b.texture.path, s.white)
                                                 : s.white);
                SetFloat(p, "u_receiveShadows", b.receiveShadows ? 1.0f : 0.0f);
                if (b.shader == ShaderKind::Car) {
                    const Bounds& lb = b.mesh->LocalBounds();
                    // A mesh with empty bounds is given the unit box at the origin, so the shader
                    // does not receive the extents of an empty box.
                    SetVec3(p, "u_boundsMin", lb.Empty() ? Vec3(0) : lb.min);
                    SetVec3(p, "u_boundsSize", lb.Empty() ? Vec3(1) : lb.Size());
                }
                // Units 0 and 1 belong to the main texture and the shadow map, so material
                // textures take units 2 to 7, six at most.
                int unit = 2;
                for (const MaterialProperty& prop : MaterialUniforms::Pack(b.shader, b.properties)) {
                    const int loc = p.Uniform(prop.name);
                    // Skipping here also saves a texture unit for a property that this program
                    // does not use.
                    if (loc < 0) continue;
                    switch (prop.type) {
                        case MaterialProperty::Type::Float:
                            glUniform1f(loc, prop.value.x);
                            break;
                        case MaterialProperty::Type::Vector:
                            glUniform4f(loc, prop.value.x, prop.value.y, prop.value.z, prop.value.w);
                            break;
                        case MaterialProperty::Type::Texture:
                            if (unit >= 8) break;
                            glActiveTexture(GL_TEXTURE0 + unit);
                            glBindTexture(GL_TEXTURE_2D, prop.texture.empty()
                                                             ? s.transparent
                                                             : s.FileTexture(prop.texture, s.transparent));
                            glUniform1i(loc, unit++);
                            break;
                    }
                }
                // Mirrored instances wind the other way round on screen.
                glFrontFace(b.mirrored ? GL_CCW : GL_CW);
                GpuMesh* g = s.Upload(b.mesh);
                // Upload unbinds the vertex array after it has filled buffers, so the bind must
                // follow it.
                glBindVertexArray(g->vao);
                BindInstances(s.instanceVbo, sizeof(MeshInstance), size_t(b.first) * sizeof(MeshInstance),
                              true);
                glDrawElementsInstanced(GL_TRIANGLES, g->indexCount, GL_UNSIGNED_INT, nullptr,
                                        static_cast<GLsizei>(b.count));
                ++draws;
            }
        };
        drawBatches(frame.opaque);
        glEnable(GL_BLEND);
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        // Transparent surfaces are still tested against the opaque depth but do not write their
        // own, so they cannot hide what is drawn behind them later. The world quads below inherit
        // both this and the blending.
        glDepthMask(GL_FALSE);
        drawBatches(frame.transparent);
        glFrontFace(GL_CW);

        /* World quads */
        if (!frame.quadBatches.empty()) {
            glDisable(GL_CULL_FACE);
            glBindVertexArray(s.quadVao);
            s.EnsureQuadIndices(frame.quadVertices.size() / 4);
            // Bound a second time because EnsureQuadIndices leaves no vertex array bound when it
            // has grown, and the draws below would then have no indices.
            glBindVertexArray(s.quadVao);
            Stream(s.quadVbo, s.quadCapacity, frame.quadVertices.data(),
                   frame.quadVertices.size() * sizeof(QuadVertex));
            s.quad.Use();
            SetMat4(s.quad, "u_matrix", frame.viewProjection);
            SetInt(s.quad, "u_tex", 0);
            glActiveTexture(GL_TEXTURE0);
            for (const QuadBatch& b : frame.quadBatches) {
                bool coverage = false;
                Vec2 uvScale;
                glBindTexture(GL_TEXTURE_2D, s.QuadTexture(b.texture, coverage, uvScale));
                SetInt(s.quad, "u_coverage", coverage ? 1 : 0);
                const int loc = s.quad.Uniform("u_uvScale");
                if (loc >= 0) glUniform2f(loc, uvScale.x, uvScale.y);
                if (b.blend == ParticleBlend::Additive) {
                    // Additive quads add their colour, weighted by alpha, and leave the target's
                    // alpha as it was.
                    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ZERO, GL_ONE);
                } else {
                    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
                }
                // The last argument is a byte offset into the shared indices. A batch starting at
                // quad 10 begins at index 60, which is byte 240.
                glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(b.count * 6), GL_UNSIGNED_INT,
                               reinterpret_cast<const void*>(size_t(b.first) * 6 * sizeof(uint32_t)));
                ++draws;
            }
        }
    }

    /* Interface */
    if (!frame.uiBatches.empty()) {
        // The interface is layered purely by the order of its batches, so depth is neither tested
        // nor written.
        glDisable(GL_DEPTH_TEST);
        glDepthMask(GL_FALSE);
        glDisable(GL_CULL_FACE);
        glEnable(GL_BLEND);
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        glBindVertexArray(s.uiVao);
        s.EnsureQuadIndices(frame.uiVertices.size() / 4);
        glBindVertexArray(s.uiVao);
        Stream(s.uiVbo, s.uiCapacity, frame.uiVertices.data(), frame.uiVertices.size() * sizeof(QuadVertex));
        s.quad.Use();
        // Window pixels (y down) to clip space.
        Mat4 pixels(1);
        // Maps x from 0..vw to -1..1 and y from 0..vh to 1..-1. In an 800 by 600 window, pixel
        // (400, 150) lands at (0, 0.5).
        pixels[0][0] = 2.0f / vw;
        pixels[1][1] = -2.0f / vh;
        pixels[3][0] = -1;
        pixels[3][1] = 1;
        SetMat4(s.quad, "u_matrix", pixels);
        SetInt(s.quad, "u_tex", 0);
        glActiveTexture(GL_TEXTURE0);
        for (const UiBatch& b : frame.uiBatches) {
            if (b.clipped) {
                glEnable(GL_SCISSOR_TEST);
                // Edges are rounded outwards so that partly covered pixels are kept: x 10.4 with
                // width 20.2 becomes 10 to 31, a width of 21. GL counts scissor rows from the
                // bottom, so in a 600-high window a clip from 50 to 71 starts at 600 - 71 = 529.
                const int x = static_cast<int>(std::floor(b.clip.x));
                const int y = static_cast<int>(std::floor(b.clip.y));
                const int w = static_cast<int>(std::ceil(b.clip.x + b.clip.w)) - x;
                const int h = static_cast<int>(std::ceil(b.clip.y + b.clip.h)) - y;
                glScissor(x, vh - (y + h), std::max(0, w), std::max(0, h));
            } else {
                glDisable(GL_SCISSOR_TEST);
            }
            bool coverage = false;
            Vec2 uvScale;
            glBindTexture(GL_TEXTURE_2D, s.QuadTexture(b.texture, coverage, uvScale));
            SetInt(s.quad, "u_coverage", coverage ? 1 : 0);
            const int loc = s.quad.Uniform("u_uvScale");
            if (loc >= 0) glUniform2f(loc, uvScale.x, uvScale.y);
            glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(b.count * 6), GL_UNSIGNED_INT,
                           reinterpret_cast<const void*>(size_t(b.first) * 6 * sizeof(uint32_t)));
            ++draws;
        }
        glDisable(GL_SCISSOR_TEST);
    }
    glBindVertexArray(0);
    // Restored because clearing the depth buffer obeys this mask, and other code may clear before
    // the next Draw.
    glDepthMask(GL_TRUE);
    // This total includes the shadow pass, whose draws are also counted separately in
    // shadowDrawCalls.
    stats.drawCalls = draws;

    const GLenum err = glGetError();
    // Logged only once per renderer, because a lasting fault would otherwise fill the log on every
    // frame.
    if (err != GL_NO_ERROR && !s.reportedError) {
        s.reportedError = true;
        Log::Error("GL error " + std::to_string(err) + " while drawing a frame (reported once)");
    }
}

/* [SECTION] Read-back */

std::optional<ImageFile> GlRenderer::ReadPixels() const {
    if (!s_->window->MakeCurrent()) return std::nullopt;
    const Vec2 size = ViewportSize();
    ImageFile img;
    img.width = static_cast<int>(size.x);
    img.height = static_cast<int>(size.y);
    if (img.width <= 0 || img.height <= 0) return std::nullopt;
    std::vector<uint8_t> raw(size_t(img.width) * img.height * 4);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, img.width, img.height, GL_RGBA, GL_UNSIGNED_BYTE, raw.data());
    img.rgba.resize(raw.size());
    // Bytes in one row. In an image 3 rows high, output row 0 is copied from raw row 2, row 1 from
    // row 1 and row 2 from row 0.
    const size_t row = size_t(img.width) * 4;
    // GL's rows start at the bottom; images start at the top.
    for (int y = 0; y < img.height; ++y)
        std::memcpy(&img.rgba[size_t(y) * row], &raw[size_t(img.height - 1 - y) * row], row);
    // The alpha that blending leaves in the framebuffer is no part of the picture, so each pixel
    // is made opaque.
    for (size_t i = 3; i < img.rgba.size(); i += 4)
        img.rgba[i] = 255;
    return img;
}

bool GlRenderer::WriteScreenshot(const std::string& path) {
    const auto img = ReadPixels();
    if (!img) {
        Log::Error("screenshot " + path + " not written: nothing to read back");
        return false;
    }
    return img->WritePng(path);
}

// Reads back the value a program currently holds for a uniform, with unused components at 0. It
// gives nothing when the context cannot be made current, the program lacks the name or the type is
// not handled.
std::optional<Vec4> GlRenderer::UniformValue(ShaderKind shader, std::string_view name) {
    if (!s_->window->MakeCurrent()) return std::nullopt;
    GlProgram& p = s_->Program(shader);
    const int loc = p.Uniform(name);
    if (loc < 0) return std::nullopt;
    GLint count = 0;
    glGetProgramiv(p.Id(), GL_ACTIVE_UNIFORMS, &count);
    // A location does not tell its type, and reading the value needs the matching call, so the
    // active uniforms are searched by name for the type.
    for (GLint i = 0; i < count; ++i) {
        char buf[128];
        GLint size = 0;
        GLenum type = 0;
        glGetActiveUniform(p.Id(), static_cast<GLuint>(i), sizeof buf, nullptr, &size, &type, buf);
        if (name != buf) continue;
        float v[4] = {0, 0, 0, 0};
        if (type == GL_FLOAT || type == GL_FLOAT_VEC2 || type == GL_FLOAT_VEC3 || type == GL_FLOAT_VEC4) {
            glGetUniformfv(p.Id(), loc, v);
        } else if (type == GL_INT || type == GL_BOOL || type == GL_SAMPLER_2D ||
                   type == GL_SAMPLER_2D_SHADOW) {
            GLint iv = 0;
            glGetUniformiv(p.Id(), loc, &iv);
            // For a sampler this is the texture unit it reads from, for example 1 for u_shadowMap
            // once a frame with a camera has been drawn.
            v[0] = static_cast<float>(iv);
        } else {
            return std::nullopt;  // matrices and the like: not needed by tests
        }
        return Vec4(v[0], v[1], v[2], v[3]);
    }
    return std::nullopt;
}

}  // namespace engine
