/*
 * Draws a frame in two stages: first the sorted renderers are turned into triangles in the
 * batcher, then Flush uploads these and issues the draw calls. Draw sets the OpenGL state and
 * projection, hands each item to the method for its renderer type, and flushes at the end. Those
 * methods pick a texture (0 for none) and fold placement and tint into the vertices, so they make
 * no draw calls themselves. Gradient and named textures are kept between frames and belong to the
 * renderer, which deletes them in its destructor. The constructor also installs text metrics that
 * read the renderer's own text cache.
 */
#include "platform/window/SceneRenderer.h"

#include "platform/MeshRenderer.h"
#include "platform/SceneObject.h"
#include "platform/ShapeMeshBuilder.h"
#include "platform/SpriteRenderer.h"
#include "platform/TextLabel.h"
#include "platform/UIGraphic.h"
#include "platform/UIRoot.h"
#include "platform/ViewCamera.h"
#include "platform/window/SpriteTessellator.h"
#include "utility/Errors.h"
#include "utility/KDebug.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace Platform {

namespace {

// Text widths from the window's font, measured at one line height and scaled, so a layout does
// not depend on the size it is drawn at.
class FontMetrics final : public ITextMetrics {
public:
    // Widths scale linearly from this height: a text measured 128 wide here is 1 wide at size 0.5.
    static constexpr int MeasureHeight = 64;

    explicit FontMetrics(TextCache& texts) : texts(texts) {}
    float Width(std::string_view text, float size) const override {
        if (text.empty()) return 0;
        std::string held(text);
        if (held.find_first_not_of(" \t") == std::string::npos) {
            // SDL2_ttf measures trailing spaces; a run of them is measured between two letters.
            int with = texts.Measure("x" + held + "x", MeasureHeight), without = texts.Measure("xx", MeasureHeight);
            // The two letters' own width is taken off again, leaving the width of the blanks.
            return static_cast<float>(with - without) * size / MeasureHeight;
        }
        return static_cast<float>(texts.Measure(held, MeasureHeight)) * size / MeasureHeight;
    }

private:
    // Refers to the renderer's cache, so the metrics must not be in use after the renderer is
    // gone.
    TextCache& texts;
};

// Tints and texture placements are folded into the vertices by the batcher.
constexpr const char* VertexShader = R"(#version 330 core
layout(location = 0) in vec2 position;
layout(location = 1) in vec4 color;
layout(location = 2) in vec2 uv;
uniform mat4 projection;
out vec4 vertexColor;
out vec2 textureUv;
void main() {
    gl_Position = projection * vec4(position, 0.0, 1.0);
    vertexColor = color;
    textureUv = uv;
}
)";

// The texture multiplies the vertex colour, so a white texel leaves the tint as it is and a
// transparent one hides it.
constexpr const char* TexturedShader = R"(#version 330 core
in vec4 vertexColor;
in vec2 textureUv;
uniform sampler2D mainTexture;
out vec4 fragment;
void main() {
    fragment = vertexColor * texture(mainTexture, textureUv);
}
)";

// What reads no texture skips the sampling: a software renderer spends most of a frame on it.
constexpr const char* PlainShader = R"(#version 330 core
in vec4 vertexColor;
in vec2 textureUv;
out vec4 fragment;
void main() {
    fragment = vertexColor;
}
)";

// Texels of a gradient texture, bottom to top.
constexpr int GradientTexels = 128;
constexpr std::size_t GradientLimit = 256;

// Returns a compiled shader that the caller must delete. On failure the log is read before the
// shader is deleted, and the error carries it.
unsigned int Compile(GLenum kind, const char* source) {
    GLuint shader = glCreateShader(kind);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[1024] = {};
        glGetShaderInfoLog(shader, sizeof log, nullptr, log);
        glDeleteShader(shader);
        throw Kovrel::InvalidOperationError(std::string("The scene shader does not compile: ") + log);
    }
    return shader;
}

// A sampler bound to a texture unit overrides the texture's own wrap and filter settings, so one
// texture can repeat in one batch and clamp in the next without being changed.
unsigned int MakeSampler(GLint wrap) {
    GLuint sampler = 0;
    glGenSamplers(1, &sampler);
    glSamplerParameteri(sampler, GL_TEXTURE_WRAP_S, wrap);
    glSamplerParameteri(sampler, GL_TEXTURE_WRAP_T, wrap);
    glSamplerParameteri(sampler, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glSamplerParameteri(sampler, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    return sampler;
}

// Clamps before scaling, so a channel above 1 becomes 255 instead of wrapping round; 0.5 gives
// 127.5, which rounds to 128.
std::uint8_t Byte(float channel) {
    return static_cast<std::uint8_t>(std::lround(std::clamp(channel, 0.0f, 1.0f) * 255.0f));
}

// Builds a program that the caller owns. The shaders are needed only until linking is done, so
// neither outlives this call, whether it succeeds or throws.
unsigned int Link(const char* vertexSource, const char* fragmentSource) {
    GLuint vertex = Compile(GL_VERTEX_SHADER, vertexSource);
    GLuint fragment = 0;
    try {
        fragment = Compile(GL_FRAGMENT_SHADER, fragmentSource);
    } catch (...) {
        // The vertex shader is already made at this point and nothing else would free it.
        glDeleteShader(vertex);
        throw;
    }
    GLuint program = glCreateProgram();
    glAttachShader(program, vertex);
    glAttachShader(program, fragment);
    glLinkProgram(program);
    glDeleteShader(vertex);
    glDeleteShader(fragment);
    GLint linked = 0;
    glGetProgramiv(program, GL_LINK_STATUS, &linked);
    if (!linked) {
        char log[1024] = {};
        glGetProgramInfoLog(program, sizeof log, nullptr, log);
        glDeleteProgram(program);
        throw Kovrel::InvalidOperationError(std::string("The scene shader does not link: ") + log);
    }
    return program;
}

} // namespace

SceneRenderer::SceneRenderer(std::filesystem::path font) : texts(std::move(font)) {
    texturedProgram = Link(VertexShader, TexturedShader);
    try {
        plainProgram = Link(VertexShader, PlainShader);
    } catch (...) {
        // The destructor does not run when a constructor throws, so the first program has to be
        // deleted by hand.
        glDeleteProgram(texturedProgram);
        throw;
    }
    // Uniform locations belong to one program, so the projection is looked up in each.
    texturedProjectionAt = glGetUniformLocation(texturedProgram, "projection");
    plainProjectionAt = glGetUniformLocation(plainProgram, "projection");
    textureAt = glGetUniformLocation(texturedProgram, "mainTexture");

    glGenVertexArrays(1, &vertexArray);
    glBindVertexArray(vertexArray);
    glGenBuffers(1, &vertexBuffer);
    glGenBuffers(1, &indexBuffer);
    glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer);
    // The vertex array object records this binding as well as the attribute layout below, so
    // binding the object later brings back both.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer);
    glEnableVertexAttribArray(0);
    using Vertex = DrawBatcher::Vertex;
    // Attribute numbers match the layout locations in the vertex shader, and the offsets follow
    // DrawBatcher::Vertex. Each pointer also remembers the buffer bound to GL_ARRAY_BUFFER at this
    // moment, so the vertex buffer must be bound first.
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                          reinterpret_cast<void*>(offsetof(Vertex, x)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                          reinterpret_cast<void*>(offsetof(Vertex, r)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                          reinterpret_cast<void*>(offsetof(Vertex, u)));
    glBindVertexArray(0);

    repeatSampler = MakeSampler(GL_REPEAT);
    clampSampler = MakeSampler(GL_CLAMP_TO_EDGE);

    // The one quad every text is drawn on, scaled into place.
    textQuad.vertices = {{0, -0.5f}, {1, -0.5f}, {1, 0.5f}, {0, 0.5f}};
    // White corners let the label's colour pass through unchanged.
    textQuad.colors.assign(4, Color::White());
    // The text's first row is the top of the picture, at v = 0.
    textQuad.uv = {{0, 1}, {1, 1}, {1, 0}, {0, 0}};
    textQuad.triangles = {0, 1, 2, 0, 2, 3};
    // Without a font the metrics in force before stay in place.
    if (texts.HasFont()) {
        metrics = std::make_shared<FontMetrics>(texts);
        TextMetrics::Install(metrics);
    }
}

SceneRenderer::~SceneRenderer() {
    // Uninstalled only if they are still the current ones, so metrics that someone else installed
    // later are kept. This comes before the text cache they refer to is destroyed.
    if (metrics && &TextMetrics::Current() == metrics.get()) TextMetrics::Install(nullptr);
    for (auto& [gradient, texture] : gradients)
        glDeleteTextures(1, &texture);
    for (auto& [name, texture] : named)
        glDeleteTextures(1, &texture);
    glDeleteSamplers(1, &repeatSampler);
    glDeleteSamplers(1, &clampSampler);
    glDeleteBuffers(1, &vertexBuffer);
    glDeleteBuffers(1, &indexBuffer);
    glDeleteVertexArrays(1, &vertexArray);
    glDeleteProgram(texturedProgram);
    glDeleteProgram(plainProgram);
}

// Setting a name again replaces its texture, and mesh renderers using that name pick up the new
// one in the next Draw. A refused call leaves an earlier texture in place.
bool SceneRenderer::SetTexture(const std::string& name, int width, int height,
                               const std::vector<std::uint8_t>& rgba) {
    if (width <= 0 || height <= 0 || rgba.size() != static_cast<std::size_t>(width) * height * 4) {
        Kovrel::KDebug::Log::Error("The texture \"" + name + "\" does not hold " + std::to_string(width) +
                                   "x" + std::to_string(height) + " pixels");
        return false;
    }
    auto found = named.find(name);
    // The old id is about to be overwritten in the map, so its texture is freed first.
    if (found != named.end()) glDeleteTextures(1, &found->second);
    named[name] = MakeTexture(width, height, rgba.data());
    return true;
}

void SceneRenderer::Draw(const std::vector<std::shared_ptr<SceneObject>>& roots, const ViewCamera& camera,
                         int width, int height) {
    drawn = 0;
    // Cleared at the start and not after drawing, so that LastBatchCount can still be read once
    // Draw has returned.
    batcher.Clear();
    glViewport(0, 0, width, height);
    glClearColor(clearColor.r, clearColor.g, clearColor.b, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    float viewHeight = camera.ViewHeight();
    // The camera fixes the height of the view and the window's shape gives the width: a view 10
    // high in 1600 x 800 pixels is 20 wide.
    float viewWidth =
        viewHeight * (height > 0 ? static_cast<float>(width) / static_cast<float>(height) : 1.0f);
    // Nothing can be projected into an empty window or view, so the frame ends after the clear.
    // The negated comparison also catches a height that is not a number.
    if (width <= 0 || height <= 0 || !(viewHeight > 0)) {
        texts.EndFrame();
        return;
    }

    // Mirrored placements flip a triangle's winding, so neither side is culled. Depth is not
    // tested because the draw list's order alone decides what covers what.
    glDisable(GL_CULL_FACE);
    glDisable(GL_DEPTH_TEST);
    glEnable(GL_BLEND);
    // Colour blends by its alpha; the target's alpha stays opaque.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glBindVertexArray(vertexArray);
    glActiveTexture(GL_TEXTURE0);

    float left = camera.position.x - viewWidth / 2, right = camera.position.x + viewWidth / 2;
    float bottom = camera.position.y - viewHeight / 2, top = camera.position.y + viewHeight / 2;
    float scaleX = 2 / (right - left), scaleY = 2 / (top - bottom);
    float shiftX = -(right + left) / (right - left), shiftY = -(top + bottom) / (top - bottom);
    // Column by column, mapping the view to -1..1. With a width of 20 and the camera at x = 5,
    // left is -5 and right is 15, so scaleX is 0.1 and shiftX -0.5; x = 15 lands on 1.5 - 0.5 = 1.
    const float projection[16] = {scaleX, 0, 0, 0, 0, scaleY, 0, 0, 0, 0, -1, 0, shiftX, shiftY, 0, 1};
    // Uniforms are stored per program and set on the one in use, so both programs get the
    // projection here, before Flush switches between them.
    glUseProgram(plainProgram);
    glUniformMatrix4fv(plainProjectionAt, 1, GL_FALSE, projection);
    glUseProgram(texturedProgram);
    glUniformMatrix4fv(texturedProjectionAt, 1, GL_FALSE, projection);
    glUniform1i(textureAt, 0);
    float pixelsPerUnit = static_cast<float>(height) / viewHeight;

    // The items come back to front and are added to the batcher in that order. A renderer of none
    // of these four types is passed over.
    for (auto& item : order.Collect(roots)) {
        if (auto sprite = std::dynamic_pointer_cast<SpriteRenderer>(item.renderer))
            DrawSprite(*sprite, item.world);
        else if (auto mesh = std::dynamic_pointer_cast<MeshRenderer>(item.renderer))
            DrawMesh(*mesh, *item.object, item.world);
        else if (auto label = std::dynamic_pointer_cast<TextLabel>(item.renderer))
            DrawText(*label, *item.object, item.world, pixelsPerUnit);
        else if (auto graphic = std::dynamic_pointer_cast<UIGraphic>(item.renderer))
            DrawGraphic(*graphic, item.world);
    }
    // The batches hold only texture ids, so they are drawn before the text cache is told that the
    // frame has ended.
    Flush();
    glBindVertexArray(0);
    // A sampler left on the unit would override the settings of textures drawn later by other
    // code.
    glBindSampler(0, 0);
    glUseProgram(0);
    texts.EndFrame();
}

void SceneRenderer::DrawSprite(const SpriteRenderer& renderer, const Affine2D& world) {
    auto& sprite = renderer.GetSprite();
    if (!sprite) return;
    // A sprite without a gradient uses texture 0 and is drawn from its vertex colours alone, so it
    // can share a batch with other untextured shapes.
    DrawBatcher::Material material{sprite->gradient ? GradientTexture(*sprite->gradient) : 0, false};
    if (batcher.Add(sprites.Get(sprite), world, material, renderer.GetColor())) ++drawn;
}

void SceneRenderer::DrawMesh(MeshRenderer& renderer, const SceneObject& object, const Affine2D& world) {
    // A shape changed since the last frame fills its mesh again before it is drawn.
    for (auto& builder : object.GetComponents<ShapeMeshBuilder>())
        if (builder->IsEnabled()) builder->Build();
    // Fetched after the builders have run, so that the emptiness check sees the rebuilt shape.
    auto& mesh = renderer.GetMesh();
    if (!mesh || mesh->IsEmpty()) return;
    DrawBatcher::Material material{NamedTexture(renderer.texture), renderer.repeat};
    if (batcher.Add(*mesh, world, material, renderer.GetColor(), renderer.textureScale, renderer.textureOffset))
        ++drawn;
}

void SceneRenderer::DrawGraphic(const UIGraphic& graphic, const Affine2D& world) {
    auto drawing = graphic.Shape();
    if (!drawing) return;
    DrawBatcher::Material material{drawing->sprite->gradient ? GradientTexture(*drawing->sprite->gradient) : 0, false};
    // The shape is cut around its own middle, so it is moved to the drawing's centre within the
    // object's placement before the world placement applies.
    Affine2D placed = world.Then({{1, 0}, {0, 1}, drawing->center});
    // The cut sprite carries its own colour in its vertices; the graphic's colour tints it.
    if (batcher.Add(sprites.Get(drawing->sprite), placed, material, graphic.GetColor())) ++drawn;
}

void SceneRenderer::DrawText(const TextLabel& label, const SceneObject& object, const Affine2D& world,
                             float pixelsPerUnit) {
    if (label.Text().empty() || !(label.Size() > 0)) return;
    // Laid out at the label's own size on screen; the object's scale then stretches the quad, so
    // a label that grows in a clip keeps one texture. Under a UI root sizes are layout units,
    // which the root scales to pixels.
    float rasterScale = 1;
    // The sign is dropped, since a mirrored root still needs a positive pixel height.
    if (auto root = UIRoot::Above(object))
        if (auto canvas = root->Owner()) rasterScale = std::abs(canvas->Scale().y);
    bool any = false;
    for (auto& piece : label.Layout().pieces) {
        // Pixel height of one line: size 20 under a root scale of 0.05 at 100 pixels per unit
        // gives 100. This affects only the sharpness of the texture; the quad below is sized from
        // the piece.
        int lineHeight = static_cast<int>(std::lround(piece.size * rasterScale * pixelsPerUnit));
        auto texture = texts.Get(piece.text, lineHeight);
        // Also keeps the division by the texture's height below from dividing by zero.
        if (texture.id == 0 || texture.height <= 0) continue;
        // The quad takes its height from the line count and its width from the texture's
        // proportions: size 2 with two lines in a 300 x 100 texture gives 4 high and 12 wide.
        float height = piece.size * static_cast<float>(texture.lines);
        float width = height * static_cast<float>(texture.width) / static_cast<float>(texture.height);
        float left = piece.centeredInBox ? piece.box.center().x - width / 2 : piece.box.x;
        // The text quad runs from 0 to 1 in x but from -0.5 to 0.5 in y, so its origin is the left
        // edge at the box's vertical centre.
        Affine2D placed = world.Then({{width, 0}, {0, height}, {left, piece.box.center().y}});
        if (batcher.Add(textQuad, placed, {texture.id, false}, label.GetColor() * piece.color)) any = true;
    }
    // A label counts as one renderer however many pieces it has.
    if (any) ++drawn;
}

// Expects the vertex array and the projections to be set by Draw. With no triangles it leaves at
// once, and the cleared background is the picture.
void SceneRenderer::Flush() {
    auto& vertices = batcher.Vertices();
    auto& indices = batcher.Indices();
    if (indices.empty()) return;
    glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(DrawBatcher::Vertex)),
                 vertices.data(), GL_STREAM_DRAW);
    // The index buffer needs no binding here because the bound vertex array object carries it.
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(std::uint32_t)),
                 indices.data(), GL_STREAM_DRAW);
    // 0 is no program of ours, so the first batch selects its own; after that the program changes
    // only between textured and plain batches.
    unsigned int current = 0;
    for (auto& batch : batcher.Batches()) {
        unsigned int program = batch.material.texture ? texturedProgram : plainProgram;
        if (program != current) glUseProgram(current = program);
        if (batch.material.texture) {
            glBindTexture(GL_TEXTURE_2D, batch.material.texture);
            glBindSampler(0, batch.material.repeat ? repeatSampler : clampSampler);
        }
        // The last argument is an offset in bytes into the index buffer: a batch starting at index
        // 6 begins at byte 24.
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(batch.indexCount), GL_UNSIGNED_INT,
                       reinterpret_cast<void*>(batch.firstIndex * sizeof(std::uint32_t)));
    }
}

// Gradients are compared by value, so sprites with equal gradients share one texture and can fall
// into the same batch.
unsigned int SceneRenderer::GradientTexture(const Gradient& gradient) {
    for (auto& [known, texture] : gradients)
        if (known == gradient) return texture;
    if (gradients.size() >= GradientLimit) {
        for (auto& [known, texture] : gradients)
            glDeleteTextures(1, &texture);
        gradients.clear();
    }
    std::vector<std::uint8_t> texels;
    texels.reserve(GradientTexels * 4);
    for (int i = 0; i < GradientTexels; ++i) {
        // Sampled at texel centres, where linear filtering returns the exact colour: the first is
        // at 0.5 / 128, the last at 127.5 / 128.
        Color color = gradient.Evaluate((static_cast<float>(i) + 0.5f) / GradientTexels);
        texels.insert(texels.end(), {Byte(color.r), Byte(color.g), Byte(color.b), Byte(color.a)});
    }
    // One texel wide and a column high: the sprite's v runs from its bottom to its top.
    unsigned int texture = MakeTexture(1, GradientTexels, texels.data());
    gradients.emplace_back(gradient, texture);
    return texture;
}

unsigned int SceneRenderer::NamedTexture(const std::string& name) {
    if (name.empty()) return 0;
    auto found = named.find(name);
    if (found != named.end()) return found->second;
    // The set remembers names already reported, so a missing texture is logged once and not in
    // each frame.
    if (reportedNames.insert(name).second)
        Kovrel::KDebug::Log::Error("No texture \"" + name + "\": drawn white");
    return 0;
}

// Returns a texture that the caller must delete and leaves it bound to the active unit. The first
// row of the data becomes v = 0.
unsigned int SceneRenderer::MakeTexture(int width, int height, const std::uint8_t* rgba) {
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    // There are no mipmaps, and the default minifying filter needs them, so a plain linear filter
    // is set.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    return texture;
}

} // namespace Platform
