/*
 * Renders one RenderFrame at a time through OpenGL. Draw clears the target, runs the 3-D pass when
 * the frame has a camera, lays the 2-D batches over it and finally drops GPU copies whose owners
 * are gone. The constructor links the shader variants and creates the shared buffers and vertex
 * arrays that the passes refill from the frame's arrays. Meshes, textures and font atlases are
 * uploaded on first use, and again when their version number changes. The passes share GL's global
 * state, so each sets what it relies on, and the order of binds matters throughout.
 */
#include "platform/render/GlBackend.h"

#include "platform/log/Log.h"
#include "platform/render/Font.h"
#include "platform/render/Texture.h"

#ifdef __EMSCRIPTEN__
#include <GLES3/gl3.h>  // WebGL 2
#else
#include <epoxy/gl.h>
#endif

#include <string>
#include <unordered_map>

namespace tethrix::platform {

namespace {

// Attribute locations shared by the mesh program and the VAO setup.
enum : GLuint {
    // These numbers must match the layout(location) lines of kMeshVertex. A mat4 attribute takes
    // four locations, one a column, so kModel covers 4 to 7 and the next free one is 8. The
    // constructor's loops also rely on the order: 4 to 10 advance per instance, while 0 to 3 and
    // 11 advance per vertex.
    kPosition = 0, kNormal = 1, kUv = 2, kColor = 3, kModel = 4, kInstColor = 8, kFlash = 9, kUvTransform = 10,
    kVertexFlash = 11
};

// Lighting is diffuse only over flat-shaded and low-poly surfaces, so it is
// worked out per vertex, together with the flash; a fragment only takes the
// texel and two colour terms (gl_FrontFacing picks the side's light). Without
// a texture the vertex colour is lit per vertex too, and a fragment only picks
// one of two finished colours: fewer values to interpolate for every pixel.
// Fog stays per pixel (its curve does not interpolate over a large floor) and
// is compiled in only when a scene has fog, so a frame without fog pays
// nothing; the texture is read only in the variant for textured draws, as
// most materials have none. Only lit draws that show their back faces need
// the back side's light (TWO_SIDED); unlit sides look alike.
const char* const kMeshVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aColor;
layout(location = 4) in mat4 iModel;
layout(location = 8) in vec4 iColor;
layout(location = 9) in vec4 iFlash;
layout(location = 10) in vec4 iUvTransform;
layout(location = 11) in vec4 aFlash;
uniform mat4 uViewProjection;
uniform bool uLit;
uniform vec3 uLightDirection;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
#ifdef TEXTURED
out vec2 vUv;
out vec4 vColor;
out vec3 vFrontLight;  // light x what the flash leaves of the surface colour
out vec3 vFlash;       // flash colour x amount
#ifdef TWO_SIDED
out vec3 vBackLight;
#endif
#else
out vec4 vFront;       // the lit colour of the front side, with the alpha
#ifdef TWO_SIDED
out vec3 vBack;
#endif
#endif
#ifdef FOG
uniform vec3 uCamera;
out vec3 vFromCamera;
#endif
void main() {
    vec4 world = iModel * vec4(aPosition, 1.0);
    vec4 color = aColor * iColor;
    // Merged geometry brings its own flash; everything else takes the instance's.
    vec4 flash = aFlash.a > 0.0 ? aFlash : iFlash;
    float amount = clamp(flash.a, 0.0, 1.0);
    vec3 front = vec3(1.0), back = vec3(1.0);
    if (uLit) {
        // The cofactor matrix is the inverse transpose times the determinant,
        // whose sign keeps the normal outward under a mirroring scale.
        mat3 m = mat3(iModel);
        mat3 cofactor = mat3(cross(m[1], m[2]), cross(m[2], m[0]), cross(m[0], m[1]));
        vec3 n = normalize(cofactor * aNormal) * sign(dot(m[0], cofactor[0]));
        float facing = dot(n, -uLightDirection);
        front = uAmbient + uLightColor * max(facing, 0.0);
        back = uAmbient + uLightColor * max(-facing, 0.0);
    }
#ifdef TEXTURED
    vUv = aUv * iUvTransform.xy + iUvTransform.zw;
    vColor = color;
    vFrontLight = front * (1.0 - amount);
    vFlash = flash.rgb * amount;
#ifdef TWO_SIDED
    vBackLight = back * (1.0 - amount);
#endif
#else
    vFront = vec4(color.rgb * front * (1.0 - amount) + flash.rgb * amount, color.a);
#ifdef TWO_SIDED
    vBack = color.rgb * back * (1.0 - amount) + flash.rgb * amount;
#endif
#endif
#ifdef FOG
    vFromCamera = world.xyz - uCamera;
#endif
    gl_Position = uViewProjection * world;
}
)";

// The in variables must mirror the out variables of kMeshVertex under the same defines. In
// one-sided variants the back-side names are macros for the front-side ones, so main() needs no
// extra branches. Fog keeps exp(-d * d) of the surface colour, where d is density times distance:
// density 0.02 at 50 units gives d = 1, which leaves about 37% surface and 63% fog colour. Alpha
// is not fogged.
const char* const kMeshFragment = R"(
#ifdef TEXTURED
in vec4 vColor;
in vec3 vFrontLight;
in vec3 vFlash;
in vec2 vUv;
uniform sampler2D uTexture;
#ifdef TWO_SIDED
in vec3 vBackLight;
#else
#define vBackLight vFrontLight
#endif
#else
in vec4 vFront;
#ifdef TWO_SIDED
in vec3 vBack;
#else
#define vBack vFront.rgb
#endif
#endif
#ifdef FOG
in vec3 vFromCamera;
uniform vec4 uFog;
#endif
layout(location = 0) out vec4 outColor;
void main() {
#ifdef TEXTURED
    // Texture rows are stored top first; mesh uvs count from the bottom.
    vec4 albedo = texture(uTexture, vec2(vUv.x, 1.0 - vUv.y)) * vColor;
    vec3 c = albedo.rgb * (gl_FrontFacing ? vFrontLight : vBackLight) + vFlash;
    float alpha = albedo.a;
#else
    vec3 c = gl_FrontFacing ? vFront.rgb : vBack;
    float alpha = vFront.a;
#endif
#ifdef FOG
    float d = uFog.a * length(vFromCamera);
    c = mix(uFog.rgb, c, exp(-d * d));
#endif
    outColor = vec4(c, alpha);
}
)";

// The sky is a grid over the screen at the far plane, its colour worked out
// at the grid's corners: the gradient is smooth (a pow of the view ray's
// height, with an exponent above 1), so across a cell it stays within a step
// or two of 255 of what each pixel would compute, and a sky pixel only
// interpolates. It has fewer columns than rows: across the screen the
// gradient changes little.
// The view ray through the far plane, far.xyz / far.w - camera, points the
// same way as far.xyz - camera * far.w (w is positive there).
constexpr int kSkyColumns = 4, kSkyRows = 8;
// Needs no vertex buffer, as each position comes from gl_VertexID. With 4 columns and 8 rows,
// vertex 100 is cell 16, corner 4: the cell starts at (0, 4), the corner adds (1, 1), and (1, 5)
// maps to (-0.5, 0.25) on screen. Writing z = w = 1 puts the result exactly at depth 1.0.
const char* const kSkyVertex = R"(
uniform mat4 uInverseViewProjection;
uniform vec3 uCamera;
uniform vec3 uTop;
uniform vec3 uHorizon;
uniform vec3 uBottom;
uniform float uExponent;
out vec3 vColor;
void main() {
    // Six vertices a cell, two triangles; a cell's corners are (0,0) (1,0) (1,1) (0,0) (1,1) (0,1).
    int cell = gl_VertexID / 6, corner = gl_VertexID % 6;
    ivec2 at = ivec2(cell % SKY_COLUMNS, cell / SKY_COLUMNS);
    at += ivec2(corner == 1 || corner == 2 || corner == 4 ? 1 : 0, corner == 2 || corner >= 4 ? 1 : 0);
    vec2 p = vec2(at) / vec2(SKY_COLUMNS, SKY_ROWS) * 2.0 - 1.0;
    vec4 far = uInverseViewProjection * vec4(p, 1.0, 1.0);
    vec3 ray = far.xyz - uCamera * far.w;
    float h = ray.y * inversesqrt(dot(ray, ray));
    vColor = mix(uHorizon, h >= 0.0 ? uTop : uBottom, pow(abs(h), uExponent));
    gl_Position = vec4(p, 1.0, 1.0);
}
)";

const char* const kSkyFragment = R"(
in vec3 vColor;
layout(location = 0) out vec4 outColor;
void main() {
    outColor = vec4(vColor, 1.0);
}
)";

// Positions are in pixels from the top-left corner with y pointing down, while clip space has y
// pointing up, hence the flipped sign. On an 800 x 600 screen (0, 0) becomes (-1, 1), (400, 300)
// becomes (0, 0) and (800, 600) becomes (1, -1).
const char* const k2DVertex = R"(
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform vec2 uScreen;
out vec2 vUv;
out vec4 vColor;
void main() {
    vUv = aUv;
    vColor = aColor;
    gl_Position = vec4(aPosition.x / uScreen.x * 2.0 - 1.0, 1.0 - aPosition.y / uScreen.y * 2.0, 0.0, 1.0);
}
)";

// A font's atlas holds coverage and layers (see GlyphAtlas): its texels tint
// the colour's alpha; any other texture multiplies the colour. Batches of
// large solid quads take the variant without a texture: a filtered read is
// most of what a 2-D pixel costs, and menus lay solid panels over the screen.
const char* const k2DFragment = R"(
in vec2 vUv;
in vec4 vColor;
#ifdef TEXTURED
uniform sampler2D uTexture;
uniform bool uAtlas;
#endif
layout(location = 0) out vec4 outColor;
void main() {
#ifdef TEXTURED
    vec4 texel = texture(uTexture, vUv);
    if (uAtlas) {
        outColor = vec4(vColor.rgb, 1.0 - pow(max(1.0 - vColor.a * texel.r, 0.0), 1.0 + 7.0 * texel.g));
    } else {
        outColor = texel * vColor;
    }
#else
    outColor = vColor;
#endif
}
)";

// Builds the full text from three parts whose order is fixed: GLSL wants the version line first,
// and the defines must come before the source that tests them. ES also needs default precisions
// for the fragment stage. A compile error is logged and the shader object is returned all the
// same, so the caller has one to attach and delete in either case.
GLuint Compile(GLenum type, const char* source, bool es, const char* defines) {
    const std::string text = std::string(es ? "#version 300 es\nprecision highp float;\nprecision highp int;\n"
                                            : "#version 330 core\n") + defines + source;
    GLuint shader = glCreateShader(type);
    const char* src = text.c_str();
    glShaderSource(shader, 1, &src, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[2048];
        glGetShaderInfoLog(shader, sizeof log, nullptr, log);
        Log::Error(Format("Render: shader does not compile: {0}", log));
    }
    return shader;
}

// Both stages get the same defines, since their in and out variables have to agree. A failed link
// is logged and its program id is still returned.
GLuint Link(const char* vertex, const char* fragment, bool es, const char* defines = "") {
    GLuint vs = Compile(GL_VERTEX_SHADER, vertex, es, defines), fs = Compile(GL_FRAGMENT_SHADER, fragment, es, defines);
    GLuint program = glCreateProgram();
    glAttachShader(program, vs);
    glAttachShader(program, fs);
    glLinkProgram(program);
    // Deleting an attached shader only marks it; GL frees it together with the program, so nobody
    // has to keep these ids.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (!ok) {
        char log[2048];
        glGetProgramInfoLog(program, sizeof log, nullptr, log);
        Log::Error(Format("Render: shader program does not link: {0}", log));
    }
    return program;
}

/// Uploads `bytes` into `buffer`, growing it only when it is too small.
void Upload(GLenum target, GLuint buffer, GLsizeiptr& capacity, const void* data, GLsizeiptr bytes) {
    glBindBuffer(target, buffer);
    if (bytes > capacity) {
        // Growing at least doubles the storage, so a slowly rising size does not change the
        // capacity each frame. With a capacity of 1000, a request for 1200 bytes allocates 2000,
        // and one for 3000 allocates 3000.
        capacity = std::max<GLsizeiptr>(bytes, capacity * 2);
        glBufferData(target, capacity, nullptr, GL_DYNAMIC_DRAW);
    } else {
        // Orphan the old storage so the driver need not wait for the last frame's draws.
        glBufferData(target, capacity, nullptr, GL_DYNAMIC_DRAW);
    }
    // Both branches leave the contents undefined, so the whole array is written again on each
    // call.
    if (bytes > 0) glBufferSubData(target, 0, bytes, data);
}

// The GPU copy of one mesh. The weak pointer lets Collect see that the mesh is gone without
// keeping it alive. A vbo of 0 means nothing has been created yet, and version is the mesh version
// that was last uploaded.
struct GpuMesh {
    std::weak_ptr<const Mesh> owner;
    std::uint64_t version = 0;
    GLuint vbo = 0, ibo = 0;
    std::vector<SubMesh> subMeshes;  ///< index ranges in the uploaded buffer
};

// The GPU copy of a texture or of a font's atlas. The owner is a pointer to void because either
// type can stand behind it.
struct GpuTexture {
    std::weak_ptr<const void> owner;
    std::uint64_t version = 0;
    GLuint id = 0;
};

}  // namespace

// Holds the GL objects and the caches, which keeps GL types out of the header.
struct GlBackend::Impl {
    bool es = false;
    GLuint skyProgram = 0;
    // The sky has no vertex attributes, but a core profile refuses to draw without a bound vertex
    // array, so it gets an empty one.
    GLuint vao = 0, emptyVao = 0, vao2D = 0;
    GLuint instanceBuffer = 0, dynamicVertices = 0, dynamicIndices = 0, vertices2D = 0, indices2D = 0;
    // Allocated sizes in bytes, one for each streaming buffer above and kept up to date by Upload.
    // They begin at 0, so the first non-empty upload allocates.
    GLsizeiptr instanceCap = 0, dynamicVertexCap = 0, dynamicIndexCap = 0, vertex2DCap = 0, index2DCap = 0;
    std::unordered_map<std::uint64_t, GpuMesh> meshes;
    // Keyed by the address of the Texture or Font. An address can be used again after its object
    // dies, so a hit counts only while the entry's owner is alive.
    std::unordered_map<const void*, GpuTexture> textures;
    struct MeshProgram {
        GLuint id = 0;
        // Uniform locations. One that a variant does not use is -1, and GL silently ignores writes
        // to -1, so the draw code can set the same list on each variant.
        GLint viewProjection, texture, lit, lightDirection, lightColor, ambient, camera, fog;
    };
    MeshProgram meshPrograms[2][2][2];  ///< [with fog][textured][two-sided]
    GLint skyInverse = -1, skyCamera = -1, skyTop = -1, skyHorizon = -1, skyBottom = -1, skyExponent = -1;
    struct Program2D {
        GLuint id = 0;
        GLint screen, texture, atlas;
    };
    Program2D programs2D[2];  ///< [textured]

    GLuint MeshBuffers(const std::shared_ptr<const Mesh>& mesh, GpuMesh*& out);
    GLuint TextureFor(const std::shared_ptr<const Texture>& texture);
    GLuint AtlasFor(const std::shared_ptr<const Font>& font);
    void SetMeshAttributes(GLuint vertexBuffer, std::uint32_t firstInstance);
    void DrawSky(const RenderFrame& frame);
    void Draw3D(const RenderFrame& frame);
    void Draw2D(const RenderFrame& frame);
    void Collect();
};

GlBackend::GlBackend() : impl_(std::make_unique<Impl>()) {
    Impl& g = *impl_;
#ifdef __EMSCRIPTEN__
    g.es = true;
#else
    g.es = !epoxy_is_desktop_gl();
#endif
    // Passes the C++ grid size into the shader, so that the vertex count in DrawSky and the cell
    // arithmetic in kSkyVertex cannot drift apart.
    const std::string skyGrid = "#define SKY_COLUMNS " + std::to_string(kSkyColumns) + "\n#define SKY_ROWS " +
                                std::to_string(kSkyRows) + "\n";
    g.skyProgram = Link(kSkyVertex, kSkyFragment, g.es, skyGrid.c_str());
    auto u = [&](GLuint p, const char* name) { return glGetUniformLocation(p, name); };
    // The bools double as array indices: false is slot 0 and true is slot 1, here and in the mesh
    // variants below.
    for (bool textured : {false, true}) {
        const GLuint p = Link(k2DVertex, k2DFragment, g.es, textured ? "#define TEXTURED\n" : "");
        g.programs2D[textured] = {p, u(p, "uScreen"), u(p, "uTexture"), u(p, "uAtlas")};
    }
    // Links all eight combinations up front, so choosing one while drawing is an array lookup and
    // no shader is compiled in mid-frame.
    for (bool fog : {false, true}) {
        for (bool textured : {false, true}) {
            for (bool twoSided : {false, true}) {
                const std::string defines = std::string(fog ? "#define FOG\n" : "") +
                                            (textured ? "#define TEXTURED\n" : "") +
                                            (twoSided ? "#define TWO_SIDED\n" : "");
                const GLuint p = Link(kMeshVertex, kMeshFragment, g.es, defines.c_str());
                // The order of the values must follow the order of MeshProgram's fields.
                g.meshPrograms[fog][textured][twoSided] = {p, u(p, "uViewProjection"), u(p, "uTexture"), u(p, "uLit"),
                                                           u(p, "uLightDirection"), u(p, "uLightColor"), u(p, "uAmbient"),
                                                           u(p, "uCamera"), u(p, "uFog")};
            }
        }
    }
    g.skyInverse = u(g.skyProgram, "uInverseViewProjection");
    g.skyCamera = u(g.skyProgram, "uCamera");
    g.skyTop = u(g.skyProgram, "uTop");
    g.skyHorizon = u(g.skyProgram, "uHorizon");
    g.skyBottom = u(g.skyProgram, "uBottom");
    g.skyExponent = u(g.skyProgram, "uExponent");

    glGenVertexArrays(1, &g.vao);
    glGenVertexArrays(1, &g.emptyVao);
    glGenVertexArrays(1, &g.vao2D);
    GLuint buffers[5];
    glGenBuffers(5, buffers);
    g.instanceBuffer = buffers[0];
    g.dynamicVertices = buffers[1];
    g.dynamicIndices = buffers[2];
    g.vertices2D = buffers[3];
    g.indices2D = buffers[4];

    glBindVertexArray(g.vao);
    // Which attributes are enabled, and their divisors, is stored in the vertex array, so setting
    // it once is enough. The pointers themselves change with each batch, in SetMeshAttributes.
    for (GLuint loc = kPosition; loc <= kVertexFlash; ++loc) glEnableVertexAttribArray(loc);
    // A divisor of 1 moves to the next element once per instance instead of once per vertex.
    // kVertexFlash lies beyond this range and stays per vertex.
    for (GLuint loc = kModel; loc <= kUvTransform; ++loc) glVertexAttribDivisor(loc, 1);
    glBindVertexArray(g.vao2D);
    // glVertexAttribPointer records the buffer bound at the time of the call, so this bind has to
    // come first. Upload later replaces the storage but keeps the buffer's name, so these pointers
    // stay valid for every frame.
    glBindBuffer(GL_ARRAY_BUFFER, g.vertices2D);
    for (GLuint loc = 0; loc < 3; ++loc) glEnableVertexAttribArray(loc);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex2D), reinterpret_cast<void*>(offsetof(Vertex2D, position)));
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex2D), reinterpret_cast<void*>(offsetof(Vertex2D, uv)));
    // Colours are four bytes; GL_TRUE normalizes them, so 255 reaches the shader as 1.0.
    glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(Vertex2D), reinterpret_cast<void*>(offsetof(Vertex2D, color)));
    glBindVertexArray(0);
    glFrontFace(GL_CW);  // our front faces wind clockwise on screen (left-handed world)
}

// Deletes objects by name, so it has to run before the context goes away. Entries still in the
// caches are released here whether or not their owners are alive.
GlBackend::~GlBackend() {
    Impl& g = *impl_;
    for (auto& [id, m] : g.meshes) {
        glDeleteBuffers(1, &m.vbo);
        glDeleteBuffers(1, &m.ibo);
    }
    for (auto& [key, t] : g.textures) glDeleteTextures(1, &t.id);
    GLuint buffers[5] = {g.instanceBuffer, g.dynamicVertices, g.dynamicIndices, g.vertices2D, g.indices2D};
    glDeleteBuffers(5, buffers);
    GLuint vaos[3] = {g.vao, g.emptyVao, g.vao2D};
    glDeleteVertexArrays(3, vaos);
    for (const auto& fogVariants : g.meshPrograms)
        for (const auto& variants : fogVariants)
            for (const Impl::MeshProgram& p : variants) glDeleteProgram(p.id);
    glDeleteProgram(g.skyProgram);
    for (const Impl::Program2D& p : g.programs2D) glDeleteProgram(p.id);
}

// Returns the vertex buffer for a mesh and uploads it first if it is new or has changed. `out`
// points into the map; unordered_map keeps element addresses when it grows, so the pointer holds
// until Collect erases the entry.
GLuint GlBackend::Impl::MeshBuffers(const std::shared_ptr<const Mesh>& mesh, GpuMesh*& out) {
    GpuMesh& gpu = meshes[mesh->Id()];
    out = &gpu;
    if (gpu.vbo && gpu.version == mesh->Version()) return gpu.vbo;
    if (!gpu.vbo) {
        glGenBuffers(1, &gpu.vbo);
        glGenBuffers(1, &gpu.ibo);
    }
    gpu.owner = mesh;
    gpu.version = mesh->Version();

    ExpandedMesh expanded;
    ExpandMesh(*mesh, expanded);
    // These ranges index the expanded index array uploaded below, so they are replaced together
    // with it. Mixing ranges and indices from two versions would draw the wrong triangles.
    gpu.subMeshes = std::move(expanded.subMeshes);
    const auto& vertices = expanded.vertices;
    const auto& indices = expanded.indices;
    glBindBuffer(GL_ARRAY_BUFFER, gpu.vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(MeshVertex)), vertices.data(),
                 GL_DYNAMIC_DRAW);
    // The index buffer binding belongs to the bound vertex array, so this changes the one Draw3D
    // has bound. Draw3D binds the index buffer again after this call, which also covers the early
    // return above.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, gpu.ibo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(std::uint32_t)),
                 indices.data(), GL_DYNAMIC_DRAW);
    return gpu.vbo;
}

GLuint GlBackend::Impl::TextureFor(const std::shared_ptr<const Texture>& texture) {
    // A null texture stands for the white one, which leaves the colour it multiplies unchanged.
    const std::shared_ptr<const Texture>& t = texture ? texture : Texture::White();
    GpuTexture& gpu = textures[t.get()];
    // The version alone is not enough: a new texture at the address of a dead one could carry the
    // same number. The expired owner gives that case away and forces an upload.
    if (gpu.id && gpu.version == t->Version() && !gpu.owner.expired()) return gpu.id;
    if (!gpu.id) glGenTextures(1, &gpu.id);
    gpu.owner = t;
    gpu.version = t->Version();
    glBindTexture(GL_TEXTURE_2D, gpu.id);
    // Rows are tightly packed in memory, without padding at their ends.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, t->Width(), t->Height(), 0, GL_RGBA, GL_UNSIGNED_BYTE, t->Pixels().data());
    // Filter and wrap are set together with the pixels, so they are read from the texture when its
    // version changes and not on each use.
    const GLint filter = t->filter == Texture::Filter::Nearest ? GL_NEAREST : GL_LINEAR;
    const GLint wrap = t->wrap == Texture::Wrap::Clamp ? GL_CLAMP_TO_EDGE : GL_REPEAT;
    // GL's default minifying filter expects mipmaps. Only level 0 is uploaded, so without this
    // line the texture would be incomplete and could not be sampled.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
    return gpu.id;
}

// Works like TextureFor, but for a font's two-channel atlas, and it reuses the existing storage
// when the same font's atlas has changed. The font must not be null.
GLuint GlBackend::Impl::AtlasFor(const std::shared_ptr<const Font>& font) {
    GpuTexture& gpu = textures[font.get()];
    const GlyphAtlas& atlas = font->Atlas();
    if (gpu.id && gpu.version == atlas.version && !gpu.owner.expired()) return gpu.id;
    // Has to be worked out before the owner is reassigned below. An entry left by a dead object
    // may hold storage of another size or format, so it is allocated anew like a missing one.
    const bool fresh = gpu.id == 0 || gpu.owner.expired();
    if (!gpu.id) glGenTextures(1, &gpu.id);
    gpu.owner = font;
    gpu.version = atlas.version;
    glBindTexture(GL_TEXTURE_2D, gpu.id);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    if (fresh) {
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RG8, GlyphAtlas::kSize, GlyphAtlas::kSize, 0, GL_RG, GL_UNSIGNED_BYTE,
                     atlas.pixels.data());
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    } else {
        // The same font's atlas has the same size and format as before, so the texels are replaced
        // in place and the sampling settings stay.
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, GlyphAtlas::kSize, GlyphAtlas::kSize, GL_RG, GL_UNSIGNED_BYTE,
                        atlas.pixels.data());
    }
    return gpu.id;
}

// Points the bound vertex array at one vertex buffer and at a run of instances. The draw call
// takes no first-instance argument, so the start is folded into the byte offsets: with
// firstInstance 3 every per-instance pointer begins three InstanceData further on, and instance 0
// of the draw reads element 3.
void GlBackend::Impl::SetMeshAttributes(GLuint vertexBuffer, std::uint32_t firstInstance) {
    glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer);
    const auto stride = static_cast<GLsizei>(sizeof(MeshVertex));
    glVertexAttribPointer(kPosition, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(MeshVertex, position)));
    glVertexAttribPointer(kNormal, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(MeshVertex, normal)));
    glVertexAttribPointer(kUv, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(MeshVertex, uv)));
    glVertexAttribPointer(kColor, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride, reinterpret_cast<void*>(offsetof(MeshVertex, color)));
    glVertexAttribPointer(kVertexFlash, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride, reinterpret_cast<void*>(offsetof(MeshVertex, flash)));
    // From here on the pointers refer to the instance buffer; the ones set above keep the vertex
    // buffer they were given.
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer);
    const auto istride = static_cast<GLsizei>(sizeof(InstanceData));
    const std::size_t base = firstInstance * sizeof(InstanceData);
    // One vec4 pointer for each column of the matrix, at locations 4 to 7.
    for (GLuint col = 0; col < 4; ++col)
        glVertexAttribPointer(kModel + col, 4, GL_FLOAT, GL_FALSE, istride,
                              reinterpret_cast<void*>(base + offsetof(InstanceData, model) + col * sizeof(Vector4)));
    glVertexAttribPointer(kInstColor, 4, GL_FLOAT, GL_FALSE, istride, reinterpret_cast<void*>(base + offsetof(InstanceData, color)));
    glVertexAttribPointer(kFlash, 4, GL_FLOAT, GL_FALSE, istride, reinterpret_cast<void*>(base + offsetof(InstanceData, flash)));
    glVertexAttribPointer(kUvTransform, 4, GL_FLOAT, GL_FALSE, istride,
                          reinterpret_cast<void*>(base + offsetof(InstanceData, uvTransform)));
}

// Leaves its own program, vertex array, depth mask, blend and cull state behind. A caller that
// goes on drawing has to set them again, as Draw3D does.
void GlBackend::Impl::DrawSky(const RenderFrame& f) {
    // At the far plane behind the opaque geometry already drawn: only the
    // pixels nothing covers are shaded.
    glEnable(GL_DEPTH_TEST);
    // The sky's depth equals the cleared depth of 1.0, so a strict less-than test would reject
    // every sky pixel.
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_FALSE);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    glUseProgram(skyProgram);
    // Takes screen corners back into the world, where the shader forms the view rays.
    const Matrix4 inverse = glm::inverse(f.viewProjection);
    glUniformMatrix4fv(skyInverse, 1, GL_FALSE, &inverse[0][0]);
    glUniform3fv(skyCamera, 1, &f.cameraPosition.x);
    glUniform3f(skyTop, f.skyTop.r, f.skyTop.g, f.skyTop.b);
    glUniform3f(skyHorizon, f.skyHorizon.r, f.skyHorizon.g, f.skyHorizon.b);
    glUniform3f(skyBottom, f.skyBottom.r, f.skyBottom.g, f.skyBottom.b);
    // At the horizon the shader raises 0 to this power, which GLSL leaves undefined for exponents
    // of 0 or less.
    glUniform1f(skyExponent, std::max(f.skyExponent, 1e-3f));
    glBindVertexArray(emptyVao);
    // 4 x 8 cells of six vertices make 192.
    glDrawArrays(GL_TRIANGLES, 0, kSkyColumns * kSkyRows * 6);
}

// Draws the frame's batches in the order given, with the sky placed between the opaque and the
// blended ones. It expects opaque batches first: an opaque batch after a blended one would be
// drawn after the sky.
void GlBackend::Impl::Draw3D(const RenderFrame& f) {
    // Counts as done from the start when the frame wants no sky, so the checks below need to test
    // just this flag.
    bool skyDrawn = !f.drawSky;
    if (f.batches.empty()) {
        if (!skyDrawn) DrawSky(f);
        return;
    }
    // A density of 0 would leave each colour as it is, so such frames take the cheaper programs
    // without fog.
    const MeshProgram (&programs)[2][2] = meshPrograms[f.fog && f.fogDensity > 0 ? 1 : 0];
    for (const auto& sides : programs) {
        for (const MeshProgram& program : sides) {
            // Uniform values belong to a program, so each of the four variants gets the frame's
            // values once, before the batches begin to switch between them.
            glUseProgram(program.id);
            glUniformMatrix4fv(program.viewProjection, 1, GL_FALSE, &f.viewProjection[0][0]);
            glUniform1i(program.texture, 0);
            glUniform3fv(program.lightDirection, 1, &f.lightDirection.x);
            glUniform3fv(program.lightColor, 1, &f.lightColor.x);
            glUniform3fv(program.ambient, 1, &f.ambient.x);
            glUniform3fv(program.camera, 1, &f.cameraPosition.x);
            glUniform4f(program.fog, f.fogColor.r, f.fogColor.g, f.fogColor.b, f.fogDensity);
        }
    }
    glActiveTexture(GL_TEXTURE0);

    // Must come before the uploads: binding an index buffer changes whichever vertex array is
    // current.
    glBindVertexArray(vao);
    Upload(GL_ARRAY_BUFFER, instanceBuffer, instanceCap, f.instances.data(),
           static_cast<GLsizeiptr>(f.instances.size() * sizeof(InstanceData)));
    if (!f.dynamicIndices.empty()) {
        Upload(GL_ARRAY_BUFFER, dynamicVertices, dynamicVertexCap, f.dynamicVertices.data(),
               static_cast<GLsizeiptr>(f.dynamicVertices.size() * sizeof(MeshVertex)));
        Upload(GL_ELEMENT_ARRAY_BUFFER, dynamicIndices, dynamicIndexCap, f.dynamicIndices.data(),
               static_cast<GLsizeiptr>(f.dynamicIndices.size() * sizeof(std::uint32_t)));
    }
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    const MeshProgram* bound = nullptr;  // none after the sky
    // Starts at -1, which matches neither 0 nor 1, so a program's first batch in the frame sets
    // uLit.
    int lit[2][2] = {{-1, -1}, {-1, -1}};  // what each program's uLit holds
    // Opaque batches come first; the sky goes in before the blended ones, which show it through.
    for (const DrawBatch& b : f.batches) {
        const DrawKey& k = b.key;
        // With batches opaque, opaque, additive, the sky is drawn just before the third. If all
        // are opaque, it follows the loop.
        if (!skyDrawn && k.blend != BlendMode::Opaque) {
            DrawSky(f);
            skyDrawn = true;
            // The sky program is current now, so the next batch must bind its own again. The lit
            // table stays valid, because uniform values outlast a program switch.
            bound = nullptr;
            glBindVertexArray(vao);
            glEnable(GL_DEPTH_TEST);
            glDepthFunc(GL_LEQUAL);
        }
        const bool textured = k.texture != nullptr;
        const int wantLit = k.shader == ShaderKind::Lit ? 1 : 0;
        // Back faces of unlit surfaces look like their front faces, so the two-sided variant is
        // kept for lit batches without culling.
        const bool twoSided = wantLit && !k.cullBack;
        const MeshProgram& program = programs[textured][twoSided];
        if (bound != &program) glUseProgram((bound = &program)->id);
        if (k.blend == BlendMode::Opaque) {
            glDisable(GL_BLEND);
            glDepthMask(GL_TRUE);
        } else {
            glEnable(GL_BLEND);
            // Blended surfaces are still tested against the opaque depth but do not write their
            // own, so they cannot hide one another.
            glDepthMask(GL_FALSE);
            if (k.blend == BlendMode::Additive) {
                // Adds the source, scaled by its alpha, to what is already there.
                glBlendFunc(GL_SRC_ALPHA, GL_ONE);
            } else {
                // Colour and alpha need different factors. Alpha 0.5 over an existing 0.5 gives
                // 0.5 + 0.5 x 0.5 = 0.75, the true combined coverage; scaling the source alpha by
                // itself would give 0.5.
                glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
            }
        }
        if (k.cullBack) {
            glEnable(GL_CULL_FACE);
        } else {
            glDisable(GL_CULL_FACE);
        }
        if (wantLit != lit[textured][twoSided]) glUniform1i(program.lit, lit[textured][twoSided] = wantLit);
        if (textured) glBindTexture(GL_TEXTURE_2D, TextureFor(k.texture));

        std::uint32_t firstIndex = b.firstIndex, indexCount = b.indexCount;
        // A batch with a mesh takes its index range from the uploaded submesh and ignores its own;
        // a batch without one uses its own range in the frame's dynamic buffers.
        if (k.mesh) {
            GpuMesh* gpu = nullptr;
            SetMeshAttributes(MeshBuffers(k.mesh, gpu), b.firstInstance);
            glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, gpu->ibo);
            // A submesh number outside the mesh skips the batch.
            if (k.subMesh < 0 || k.subMesh >= static_cast<int>(gpu->subMeshes.size())) continue;
            firstIndex = gpu->subMeshes[k.subMesh].firstIndex;
            indexCount = gpu->subMeshes[k.subMesh].indexCount;
        } else {
            SetMeshAttributes(dynamicVertices, b.firstInstance);
            glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, dynamicIndices);
        }
        if (indexCount == 0) continue;
        // The last pointer is a byte offset into the bound index buffer: a firstIndex of 6 becomes
        // byte 24.
        glDrawElementsInstanced(GL_TRIANGLES, static_cast<GLsizei>(indexCount), GL_UNSIGNED_INT,
                                reinterpret_cast<void*>(static_cast<std::size_t>(firstIndex) * sizeof(std::uint32_t)),
                                static_cast<GLsizei>(b.instanceCount));
    }
    if (!skyDrawn) DrawSky(f);
    glDepthMask(GL_TRUE);
    glDisable(GL_CULL_FACE);
}

// Draws the batches in order without a depth test, so later ones lie on top of earlier ones.
void GlBackend::Impl::Draw2D(const RenderFrame& f) {
    if (f.batches2D.empty()) return;
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    for (const Program2D& p : programs2D) {
        glUseProgram(p.id);
        glUniform2f(p.screen, static_cast<float>(f.width), static_cast<float>(f.height));
        glUniform1i(p.texture, 0);
    }
    glActiveTexture(GL_TEXTURE0);
    // The loop above ended on this program, so it is the one in use.
    const Program2D* bound = &programs2D[1];
    int atlas = -1;  // what uAtlas holds
    // Bound before the uploads so that the index buffer is attached to this vertex array.
    glBindVertexArray(vao2D);
    Upload(GL_ARRAY_BUFFER, vertices2D, vertex2DCap, f.vertices2D.data(),
           static_cast<GLsizeiptr>(f.vertices2D.size() * sizeof(Vertex2D)));
    Upload(GL_ELEMENT_ARRAY_BUFFER, indices2D, index2DCap, f.indices2D.data(),
           static_cast<GLsizeiptr>(f.indices2D.size() * sizeof(std::uint32_t)));
    for (const Batch2D& b : f.batches2D) {
        if (b.indexCount == 0) continue;
        const bool textured = b.font || b.texture;
        const Program2D& program = programs2D[textured];
        if (bound != &program) glUseProgram((bound = &program)->id);
        if (textured) {
            glBindTexture(GL_TEXTURE_2D, b.font ? AtlasFor(b.font) : TextureFor(b.texture));
            // With uAtlas set, red is coverage and green raises the layer count from 1 to 8. At
            // full coverage a colour alpha of 0.5 stays 0.5 with green 0, and becomes 1 - 0.5^8,
            // about 0.996, with green 1.
            const int wantAtlas = b.font ? 1 : 0;
            // One cached value is enough, as the variant without a texture has no uAtlas.
            if (wantAtlas != atlas) glUniform1i(program.atlas, atlas = wantAtlas);
        }
        if (b.clipped) {
            glEnable(GL_SCISSOR_TEST);
            // Scissor boxes count from the bottom-left corner.
            const auto x = static_cast<GLint>(std::floor(b.clip.x));
            // With a frame height of 600 and a clip bottom at 150 from the top, y is 450.
            const auto y = static_cast<GLint>(std::floor(f.height - b.clip.Bottom()));
            // A negative size is a GL error, so it is raised to 0, which lets no pixel through.
            glScissor(x, y, static_cast<GLsizei>(std::ceil(std::max(0.0f, b.clip.width))),
                      static_cast<GLsizei>(std::ceil(std::max(0.0f, b.clip.height))));
        } else {
            glDisable(GL_SCISSOR_TEST);
        }
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(b.indexCount), GL_UNSIGNED_INT,
                       reinterpret_cast<void*>(static_cast<std::size_t>(b.firstIndex) * sizeof(std::uint32_t)));
    }
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_BLEND);
}

// Runs after each frame. An object can still die and have its address taken between two frames,
// which is why the texture lookups check the owner as well.
void GlBackend::Impl::Collect() {
    // Forget the copies of meshes and textures nobody holds any more.
    std::erase_if(meshes, [](auto& entry) {
        if (!entry.second.owner.expired()) return false;
        glDeleteBuffers(1, &entry.second.vbo);
        glDeleteBuffers(1, &entry.second.ibo);
        return true;
    });
    std::erase_if(textures, [](auto& entry) {
        if (!entry.second.owner.expired()) return false;
        glDeleteTextures(1, &entry.second.id);
        return true;
    });
}

void GlBackend::Draw(const RenderFrame& f) {
    Impl& g = *impl_;
    glViewport(0, 0, f.width, f.height);
    glDisable(GL_SCISSOR_TEST);
    // glClear obeys the scissor box and the depth mask, so both are opened up before it.
    glDepthMask(GL_TRUE);
    glClearColor(f.clearColor.r, f.clearColor.g, f.clearColor.b, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    if (f.hasCamera) g.Draw3D(f);
    g.Draw2D(f);
    glBindVertexArray(0);
    g.Collect();
}

// Reads the lower-left width x height pixels as RGBA bytes, top row first. On failure it returns
// false and leaves `rgba` as it was.
bool GlBackend::ReadPixels(int width, int height, std::vector<std::uint8_t>& rgba) {
    if (width <= 0 || height <= 0) return false;
    // Widening the first factor makes the whole product std::size_t, so large sizes do not
    // overflow int.
    std::vector<std::uint8_t> raw(static_cast<std::size_t>(width) * height * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, raw.data());
    if (glGetError() != GL_NO_ERROR) return false;
    // GL rows start at the bottom.
    rgba.resize(raw.size());
    const std::size_t row = static_cast<std::size_t>(width) * 4;
    // Copies the rows in reverse: with a height of 3, output row 0 comes from raw row 2.
    for (int y = 0; y < height; ++y)
        std::copy_n(&raw[(height - 1 - y) * row], row, &rgba[y * row]);
    return true;
}

}  // namespace tethrix::platform
