/*
 * Holds the GLSL sources as string constants that pair up into programs: MeshVertex feeds
 * StandardFragment, UnlitFragment and CarFragment, while the depth and quad vertex shaders each
 * have a fragment shader of their own. The mesh fragment shaders are put together by string
 * literal concatenation from macros, one for the inputs and one for shadows and ambient light, so
 * a change to a macro reaches each shader that pastes it. The two stages of a program meet only by
 * name, so varyings and shared uniforms must agree between the strings. The header's extern
 * declarations give these const pointers external linkage, which they would otherwise lack.
 */
#include "engine/render/GlShaders.h"

namespace engine::glsl {

const char* const MeshVertex = R"(#version 300 es
precision highp float;
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec3 a_normal;
layout(location = 2) in vec2 a_uv;
layout(location = 3) in vec4 a_color;
layout(location = 4) in vec4 i_model0;
layout(location = 5) in vec4 i_model1;
layout(location = 6) in vec4 i_model2;
layout(location = 7) in vec4 i_model3;
layout(location = 8) in vec4 i_color;

uniform mat4 u_viewProjection;
uniform mat4 u_shadowViewProjection;
uniform float u_shadowNormalOffset;
uniform vec3 u_lightDir;

out vec3 v_worldPos;
out vec3 v_normal;
out vec2 v_uv;
out vec4 v_color;
out vec4 v_shadowPos;
out vec3 v_objPos;
out vec3 v_objNormal;

void main() {
    mat4 model = mat4(i_model0, i_model1, i_model2, i_model3);
    vec4 world = model * vec4(a_position, 1.0);
    mat3 m3 = mat3(model);
    // Inverse-transpose of rotation * scale without a matrix inverse: divide by the squared column lengths.
    vec3 s2 = vec3(dot(m3[0], m3[0]), dot(m3[1], m3[1]), dot(m3[2], m3[2]));
    vec3 n = normalize(m3 * (a_normal / max(s2, vec3(1e-8))));
    v_worldPos = world.xyz;
    v_normal = n;
    v_uv = a_uv;
    v_color = a_color * i_color;
    v_objPos = a_position;
    v_objNormal = a_normal;
    // Normal offset against shadow acne, larger where the light grazes the surface.
    float facing = clamp(dot(n, -u_lightDir), 0.0, 1.0);
    vec3 shadowWorld = world.xyz + n * u_shadowNormalOffset * (1.5 - facing);
    v_shadowPos = u_shadowViewProjection * vec4(shadowWorld, 1.0);
    gl_Position = u_viewProjection * world;
}
)";

// Shared by the lit fragment shaders: shadow lookup and the light model.
#define GH_LIGHTING                                                                                          \
    "uniform highp sampler2DShadow u_shadowMap;\n"                                                           \
    "uniform vec3 u_lightDir;\n"                                                                             \
    "uniform vec3 u_lightColor;\n"                                                                           \
    "uniform vec3 u_ambient;\n"                                                                              \
    "uniform float u_shadowStrength;\n"                                                                      \
    "uniform float u_receiveShadows;\n"                                                                      \
    "uniform float u_shadowTexel;\n"                                                                         \
    "uniform int u_shadowRadius;\n"                                                                          \
    "uniform float u_shadowsOn;\n"                                                                           \
    "float Shadow() {\n"                                                                                     \
    "    if (u_shadowsOn < 0.5 || u_receiveShadows < 0.5) return 1.0;\n"                                     \
    "    vec3 p = v_shadowPos.xyz / v_shadowPos.w * 0.5 + 0.5;\n"                                            \
    "    if (p.x <= 0.0 || p.x >= 1.0 || p.y <= 0.0 || p.y >= 1.0 || p.z >= 1.0) return 1.0;\n"              \
    "    float sum = 0.0;\n"                                                                                 \
    "    float count = 0.0;\n"                                                                               \
    "    for (int y = -1; y <= 1; ++y) {\n"                                                                  \
    "        for (int x = -1; x <= 1; ++x) {\n"                                                              \
    "            if (abs(x) > u_shadowRadius || abs(y) > u_shadowRadius) continue;\n"                        \
    "            sum += texture(u_shadowMap, vec3(p.xy + vec2(float(x), float(y)) * u_shadowTexel, p.z));\n" \
    "            count += 1.0;\n"                                                                            \
    "        }\n"                                                                                            \
    "    }\n"                                                                                                \
    "    return mix(1.0, sum / count, u_shadowStrength);\n"                                                  \
    "}\n"                                                                                                    \
    "vec3 Ambient(vec3 n) { return u_ambient * (0.85 + 0.15 * n.y); }\n"

// These inputs must match MeshVertex's outputs in name and type, or the programs using them fail
// to link. Paste the macro after the precision statement, because fragment shaders have no default
// float precision, and before GH_LIGHTING, whose Shadow() reads v_shadowPos. Each literal ends in
// a newline so that the joined source stays readable by line.
#define GH_MESH_INPUTS       \
    "in vec3 v_worldPos;\n"  \
    "in vec3 v_normal;\n"    \
    "in vec2 v_uv;\n"        \
    "in vec4 v_color;\n"     \
    "in vec4 v_shadowPos;\n" \
    "in vec3 v_objPos;\n"    \
    "in vec3 v_objNormal;\n" \
    "out vec4 o_color;\n"    \
    "uniform sampler2D u_mainTex;\n"

// The normal is normalized again because interpolation across a triangle shortens it. Shadow()
// scales the direct light only, so a fully shadowed surface keeps its ambient part, which runs
// from 0.7 of u_ambient facing down to 1.0 facing up. With u_shadowRadius 1 nine taps are
// averaged, with 0 just the centre one; if four of nine are lit and u_shadowStrength is 0.5, the
// factor is mix(1, 0.444, 0.5), about 0.72. Points outside the shadow map count as lit.
const char* const StandardFragment =
    "#version 300 es\n"
    "precision highp float;\n" GH_MESH_INPUTS GH_LIGHTING R"(
void main() {
    vec4 base = texture(u_mainTex, v_uv) * v_color;
    vec3 n = normalize(v_normal);
    float ndl = max(dot(n, -u_lightDir), 0.0);
    vec3 light = Ambient(n) + u_lightColor * ndl * Shadow();
    o_color = vec4(base.rgb * light, base.a);
}
)";

// GH_LIGHTING is left out, so this fragment stage has no shadow map or light colour uniforms, and
// looking one up in its program yields location -1. The pasted inputs it does not read are
// harmless.
const char* const UnlitFragment =
    "#version 300 es\n"
    "precision highp float;\n" GH_MESH_INPUTS R"(
void main() {
    o_color = texture(u_mainTex, v_uv) * v_color;
}
)";

const char* const CarFragment =
    "#version 300 es\n"
    "precision highp float;\n" GH_MESH_INPUTS GH_LIGHTING R"(
uniform vec3 u_cameraPos;
uniform vec3 u_boundsMin;
uniform vec3 u_boundsSize;
// Gloss: 0 dull primer or faded paint, 1 a glossy fresh coat.
uniform float _MetalValue;
// Cleanliness: 0 a car under mud and dust, 1 a clean one.
uniform float _DirtValue;
// 1 shows the decal texture.
uniform float _DecalValue;
// xyz: where this car's dirt pattern sits in the noise; w (0.1..1): how far the mud reaches on a dirty car.
uniform vec4 _RandomDirt;
// Picks along the dirt palette (0 dark mud .. 1 pale dust) for the mud and for the dust over it.
uniform float _DirtyColor1Value;
uniform float _DirtyColor2Value;
uniform sampler2D _Decal;
// Where the decal sits, in the mesh's own space: on the sides (centre z, centre y, square side, -) and on the
// top (centre x, centre z, square side, -). A side of 0 centres it on the mesh's box, 80 % of the shorter side.
uniform vec4 _DecalSide;
uniform vec4 _DecalTop;

float Hash(vec3 p) {
    p = fract(p * 0.3183099 + vec3(0.1, 0.2, 0.3));
    p *= 17.0;
    return fract(p.x * p.y * p.z * (p.x + p.y + p.z));
}

float Noise(vec3 x) {
    vec3 i = floor(x);
    vec3 f = fract(x);
    f = f * f * (3.0 - 2.0 * f);
    return mix(mix(mix(Hash(i), Hash(i + vec3(1, 0, 0)), f.x),
                   mix(Hash(i + vec3(0, 1, 0)), Hash(i + vec3(1, 1, 0)), f.x), f.y),
               mix(mix(Hash(i + vec3(0, 0, 1)), Hash(i + vec3(1, 0, 1)), f.x),
                   mix(Hash(i + vec3(0, 1, 1)), Hash(i + vec3(1, 1, 1)), f.x), f.y), f.z);
}

float Fbm(vec3 p) {
    float sum = 0.0;
    float amp = 0.5;
    for (int i = 0; i < 4; ++i) {
        sum += amp * Noise(p);
        p = p * 2.03 + vec3(1.7, 9.2, 3.1);
        amp *= 0.5;
    }
    return sum / 0.9375;
}

vec3 DirtPalette(float t) {
    t = clamp(t, 0.0, 1.0);
    vec3 mud = vec3(0.22, 0.16, 0.10);
    vec3 earth = vec3(0.40, 0.29, 0.17);
    vec3 dust = vec3(0.56, 0.49, 0.37);
    return t < 0.5 ? mix(mud, earth, t * 2.0) : mix(earth, dust, t * 2.0 - 1.0);
}

void main() {
    vec3 n = normalize(v_normal);
    vec3 on = normalize(v_objNormal);
    vec3 rel = (v_objPos - u_boundsMin) / max(u_boundsSize, vec3(1e-4));
    vec4 paint = texture(u_mainTex, v_uv) * v_color;
    float metal = clamp(_MetalValue, 0.0, 1.0);
    float grime = 1.0 - clamp(_DirtValue, 0.0, 1.0);

    // Unpainted, the colour is chalky and faded towards grey, worn through to grey primer in patches; a fresh
    // coat is the full, slightly deepened colour.
    vec3 q = v_objPos * 1.9 + _RandomDirt.xyz * vec3(13.17, 7.31, 3.71);
    float grey = dot(paint.rgb, vec3(0.3, 0.59, 0.11));
    vec3 faded = mix(vec3(grey), paint.rgb, 0.35) * 0.66 + 0.2;
    float worn = smoothstep(0.6, 0.64, Fbm(q * 1.3 + 11.0));
    faded = mix(faded, vec3(0.62, 0.62, 0.6), worn * 0.7);
    vec3 coat = pow(paint.rgb, vec3(1.2)) * 1.05;
    vec3 base = mix(faded, coat, metal);

    // Decal: a square projected on each side (object x) and on the top, upright, never mirrored.
    vec3 centre = u_boundsMin + 0.5 * u_boundsSize;
    vec2 duv = vec2(-1.0);
    if (abs(on.x) > 0.6) {
        bool placed = _DecalSide.z > 0.0;
        vec2 c = placed ? _DecalSide.xy : centre.zy;
        float side = placed ? _DecalSide.z : 0.8 * max(min(u_boundsSize.y, u_boundsSize.z), 1e-4);
        vec2 d = v_objPos.zy - c;
        duv = vec2((on.x > 0.0 ? d.x : -d.x) / side + 0.5, 0.5 - d.y / side);
    } else if (on.y > 0.6) {
        bool placed = _DecalTop.z > 0.0;
        vec2 c = placed ? _DecalTop.xy : centre.xz;
        float side = placed ? _DecalTop.z : 0.8 * max(min(u_boundsSize.x, u_boundsSize.z), 1e-4);
        vec2 d = v_objPos.xz - c;
        duv = vec2(d.x / side + 0.5, 0.5 - d.y / side);
    }
    if (duv.x >= 0.0 && duv.x <= 1.0 && duv.y >= 0.0 && duv.y <= 1.0) {
        vec4 d = texture(_Decal, duv);
        base = mix(base, d.rgb, clamp(d.a * _DecalValue, 0.0, 1.0));
    }

    // Dirt: mud blotches, thicker towards the bottom, over a film of dust. A dirty car is covered to about
    // 70 to 95 % (by _RandomDirt.w); washing shrinks the blotches to nothing. The noise sits around 0.5 with a
    // spread of about 0.16, so the threshold for a coverage d is 0.5 plus that spread times an approximate
    // inverse normal of 1 - d (a scaled logit).
    float blot = Fbm(q) + (0.45 - rel.y) * 0.4;
    float amount = grime * mix(0.7, 0.95, clamp(_RandomDirt.w, 0.0, 1.0));
    float threshold = 0.5 + 0.094 * log((1.0 - amount) / max(amount, 1e-3));
    float dirt = amount > 0.001 ? smoothstep(threshold - 0.05, threshold + 0.05, blot) : 0.0;
    float speck = Fbm(q * 2.3 + 5.0);
    vec3 dirtColor = mix(DirtPalette(_DirtyColor1Value), DirtPalette(_DirtyColor2Value),
                         smoothstep(0.35, 0.65, speck));
    dirtColor *= 0.85 + 0.3 * Noise(q * 7.0);
    base = mix(base, mix(base, DirtPalette(_DirtyColor2Value), 0.55), grime);

    float shadow = Shadow();
    vec3 L = -u_lightDir;
    float ndl = max(dot(n, L), 0.0);
    vec3 diffuse = Ambient(n) + u_lightColor * ndl * shadow;
    vec3 V = normalize(u_cameraPos - v_worldPos);
    vec3 H = normalize(L + V);
    float shine = metal * (1.0 - dirt) * (1.0 - 0.8 * grime);
    float gloss = mix(8.0, 120.0, metal);
    float spec = pow(max(dot(n, H), 0.0), gloss) * mix(0.04, 1.4, shine) * shadow * step(0.0, ndl);
    vec3 R = reflect(-V, n);
    // A fake sky: ground below the horizon, a bright band at it, blue above.
    vec3 env = mix(vec3(0.32, 0.30, 0.28), vec3(0.55, 0.72, 0.92), smoothstep(-0.1, 0.35, R.y));
    env += vec3(0.5) * exp(-abs(R.y - 0.05) * 12.0);
    env += u_lightColor * pow(max(dot(R, L), 0.0), 24.0) * 0.6;
    float fresnel = pow(1.0 - max(dot(n, V), 0.0), 4.0);
    float reflectivity = shine * mix(0.22, 0.8, fresnel);

    vec3 color = base * diffuse;
    color = mix(color, env * (0.6 + 0.4 * shadow), reflectivity) + spec * u_lightColor;
    color = mix(color, dirtColor * diffuse, dirt);
    o_color = vec4(color, paint.a);
}
)";

// Position and model matrix columns keep the locations they have in MeshVertex, so the same mesh
// and instance buffers can feed both. u_viewProjection must hold the matrix that MeshVertex
// receives as u_shadowViewProjection, or lookups would compare against depths from a different
// projection. No normal offset is applied here, since MeshVertex already shifts the position it
// looks up.
const char* const DepthVertex = R"(#version 300 es
precision highp float;
layout(location = 0) in vec3 a_position;
layout(location = 4) in vec4 i_model0;
layout(location = 5) in vec4 i_model1;
layout(location = 6) in vec4 i_model2;
layout(location = 7) in vec4 i_model3;
uniform mat4 u_viewProjection;
void main() {
    gl_Position = u_viewProjection * mat4(i_model0, i_model1, i_model2, i_model3) * vec4(a_position, 1.0);
}
)";

// The body is empty because the depth comes from gl_Position through rasterization, yet OpenGL ES
// still needs a fragment shader to link the program. No texture is read and nothing is discarded,
// so transparent texels write depth like solid ones.
const char* const DepthFragment = R"(#version 300 es
precision mediump float;
void main() {}
)";

// There is no model matrix, so positions must already be in the space u_matrix transforms from.
// u_uvScale lets texture coordinates arrive in other units: 128 with a scale of 1/512 becomes
// 0.25, while a scale of 1 leaves them unchanged. Locations 1 and 2 mean uv and colour here, not
// normal and uv as for meshes.
const char* const QuadVertex = R"(#version 300 es
precision highp float;
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec2 a_uv;
layout(location = 2) in vec4 a_color;
uniform mat4 u_matrix;
uniform vec2 u_uvScale;
out vec2 v_uv;
out vec4 v_color;
void main() {
    v_uv = a_uv * u_uvScale;
    v_color = a_color;
    gl_Position = u_matrix * vec4(a_position, 1.0);
}
)";

// A single-channel texture samples as (r, 0, 0, 1), which would paint glyphs as opaque red boxes,
// so coverage mode moves r into alpha and uses white for the colour. A vertex colour of (1, 0, 0,
// 0.8) with coverage 0.5 gives (1, 0, 0, 0.4). The colour is not multiplied by alpha here, so the
// result suits blending by source alpha rather than premultiplied blending.
const char* const QuadFragment = R"(#version 300 es
precision mediump float;
in vec2 v_uv;
in vec4 v_color;
uniform sampler2D u_tex;
// 1 for the font atlases: one coverage channel, used as alpha.
uniform int u_coverage;
out vec4 o_color;
void main() {
    vec4 t = texture(u_tex, v_uv);
    o_color = v_color * (u_coverage == 1 ? vec4(1.0, 1.0, 1.0, t.r) : t);
}
)";

#undef GH_LIGHTING
#undef GH_MESH_INPUTS

}  // namespace engine::glsl
