// The draw path of the GL device: output states (depth, blending, culling,
// fill, bias), textures and samplers of the shaded stages, the vertex layout
// from the vertex-format decoder, and the draw call itself.
#include <array>
#include <bit>

#include "platform/gfx/GlDevice.h"
#include "platform/gfx/GlResources.h"

namespace tge::gfx {
namespace {

// Tables from the engine's numbering (starting at 1) to GL enums.
constexpr std::array<GLenum, 8> kCompare = {GL_NEVER, GL_LESS, GL_EQUAL, GL_LEQUAL,
                                            GL_GREATER, GL_NOTEQUAL, GL_GEQUAL, GL_ALWAYS};
constexpr std::array<GLenum, 11> kBlend = {
    GL_ZERO, GL_ONE, GL_SRC_COLOR, GL_ONE_MINUS_SRC_COLOR, GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA,
    GL_DST_ALPHA, GL_ONE_MINUS_DST_ALPHA, GL_DST_COLOR, GL_ONE_MINUS_DST_COLOR,
    GL_SRC_ALPHA_SATURATE};
constexpr std::array<GLenum, 5> kBlendOp = {GL_FUNC_ADD, GL_FUNC_SUBTRACT, GL_FUNC_REVERSE_SUBTRACT,
                                            GL_MIN, GL_MAX};
constexpr std::array<GLenum, 6> kPrimitive = {GL_POINTS, GL_LINES, GL_LINE_STRIP, GL_TRIANGLES,
                                              GL_TRIANGLE_STRIP, GL_TRIANGLE_FAN};
constexpr std::array<GLenum, 4> kAddress = {GL_REPEAT, GL_MIRRORED_REPEAT, GL_CLAMP_TO_EDGE,
                                            GL_CLAMP_TO_BORDER};
// Each table's length must equal its enum's highest value, so a table and its enum cannot drift
// apart; for example, kCmpAlways must be 8.
static_assert(kCompare.size() == kCmpAlways && kBlend.size() == kBlendSrcAlphaSat);
static_assert(kBlendOp.size() == kBlendOpMax && kPrimitive.size() == kPrimTriangleFan);
static_assert(kAddress.size() == kAddressBorder);

// Value v (1-based) from the table, or the fallback when out of range.
template <std::size_t N>
GLenum Lookup(const std::array<GLenum, N>& table, std::uint32_t v, GLenum fallback) {
  // 0, or any value above N, picks the fallback: a value of 4 in kCompare gives GL_LEQUAL, and 0
  // gives the fallback.
  return v >= 1 && v <= N ? table[v - 1] : fallback;
}

GLenum MinFilter(std::uint32_t min, std::uint32_t mip) {
  // Any minification filter from linear up counts as linear. Mip none uses no mipmaps, mip point
  // takes the nearest level, and every other mip value blends two levels; linear with point gives
  // GL_LINEAR_MIPMAP_NEAREST.
  const bool linear = min >= kFilterLinear;
  if (mip == kFilterNone) return linear ? GL_LINEAR : GL_NEAREST;
  if (mip == kFilterPoint) return linear ? GL_LINEAR_MIPMAP_NEAREST : GL_NEAREST_MIPMAP_NEAREST;
  return linear ? GL_LINEAR_MIPMAP_LINEAR : GL_NEAREST_MIPMAP_LINEAR;
}

void Enable(GLenum capability, bool on) {
  if (on) glEnable(capability); else glDisable(capability);
}

void Attribute(GLuint location, int offset, GLint size, GLenum type, GLboolean normalised,
               std::uint32_t stride, std::uintptr_t base) {
  // A negative offset means the vertex format lacks this element, so its array is switched off.
  if (offset < 0) {
    glDisableVertexAttribArray(location);
    return;
  }
  glEnableVertexAttribArray(location);
  // The pointer is a byte offset into the bound array buffer: base plus this element's offset.
  glVertexAttribPointer(location, size, type, normalised, GLsizei(stride),
                        reinterpret_cast<const void*>(base + std::uintptr_t(offset)));
}

}  // namespace

void GlDevice::ApplyOutputStates() {
  const auto& rs = States().render;
  Enable(GL_DEPTH_TEST, rs[kRsZEnable] != 0);
  glDepthFunc(Lookup(kCompare, rs[kRsZFunc], GL_LEQUAL));
  glDepthMask(rs[kRsZWriteEnable] != 0 ? GL_TRUE : GL_FALSE);
  Enable(GL_BLEND, rs[kRsAlphaBlendEnable] != 0);
  // Unknown factors fall back to ONE and ZERO, which leave the source colour as it is.
  glBlendFunc(Lookup(kBlend, rs[kRsSrcBlend], GL_ONE), Lookup(kBlend, rs[kRsDestBlend], GL_ZERO));
  glBlendEquation(Lookup(kBlendOp, rs[kRsBlendOp], GL_FUNC_ADD));
  // Front faces wind counter-clockwise for GL once y is negated.
  Enable(GL_CULL_FACE, rs[kRsCullMode] == kCullClockwise || rs[kRsCullMode] == kCullCounterClockwise);
  // Clockwise culling removes GL front faces, and every other mode removes back faces, though
  // culling is on only for the two winding modes.
  glCullFace(rs[kRsCullMode] == kCullClockwise ? GL_FRONT : GL_BACK);
  const std::uint32_t fill = rs[kRsFillMode];
  glPolygonMode(GL_FRONT_AND_BACK, fill == kFillPoint ? GL_POINT : fill == kFillWireframe ? GL_LINE : GL_FILL);
  // Both biases are floats kept bit for bit in the 32-bit render-state words.
  const float slope = std::bit_cast<float>(rs[kRsSlopeScaleDepthBias]);
  const float bias = std::bit_cast<float>(rs[kRsDepthBias]);
  Enable(GL_POLYGON_OFFSET_FILL, slope != 0 || bias != 0);
  // The constant bias is scaled by 2^24 for a 24-bit depth buffer: 0.0001 gives about 1678 offset
  // units.
  glPolygonOffset(slope, bias * float(1 << 24));
  // Blue is bit 0, green bit 1, red bit 2 and alpha bit 3, so a mask of 7 writes colour but not
  // alpha.
  const std::uint32_t mask = rs[kRsColorWriteEnable];
  glColorMask(mask & 4 ? GL_TRUE : GL_FALSE, mask & 2 ? GL_TRUE : GL_FALSE,
              mask & 1 ? GL_TRUE : GL_FALSE, mask & 8 ? GL_TRUE : GL_FALSE);
}

void GlDevice::ApplySampler(std::uint32_t stage) {
  const auto& s = States().sampler[stage];
  const GLuint sampler = samplers_[stage];
  // Unknown address modes fall back to repeat.
  glSamplerParameteri(sampler, GL_TEXTURE_WRAP_S, GLint(Lookup(kAddress, s[kSampAddressU], GL_REPEAT)));
  glSamplerParameteri(sampler, GL_TEXTURE_WRAP_T, GLint(Lookup(kAddress, s[kSampAddressV], GL_REPEAT)));
  glSamplerParameteri(sampler, GL_TEXTURE_WRAP_R, GLint(Lookup(kAddress, s[kSampAddressW], GL_REPEAT)));
  glSamplerParameteri(sampler, GL_TEXTURE_MAG_FILTER,
                      s[kSampMagFilter] >= kFilterLinear ? GL_LINEAR : GL_NEAREST);
  glSamplerParameteri(sampler, GL_TEXTURE_MIN_FILTER,
                      GLint(MinFilter(s[kSampMinFilter], s[kSampMipFilter])));
  // The engine's max mip level becomes the lowest LOD allowed: a value of 2 keeps sampling off
  // levels 0 and 1, the two largest.
  glSamplerParameterf(sampler, GL_TEXTURE_MIN_LOD, float(s[kSampMaxMipLevel]));
}

// Stage i samples a 2D texture on unit i or a cube texture on unit 4 + i.
// The program declares every unit, and a software driver builds its pixel
// code for the formats and sampler states of all of them: a unit this draw
// leaves unused is emptied, so whatever an earlier draw bound there (a
// render target, a texture just made) cannot ask for code of its own.
DrawContext GlDevice::BindTextures() {
  DrawContext context;
  for (std::uint32_t stage = 0; stage < kShadedStages; ++stage) {
    Texture* texture = States().textures[stage];
    // A texture that is also the current render target counts as unbound, so a stage never samples
    // what the draw writes.
    const bool used = texture != nullptr && texture != GetRenderTarget();
    const bool cube = used && texture->Kind() == TextureKind::kCube;
    // Both units of the stage are visited: the one matching the texture's kind gets the texture
    // and the stage's sampler, and the other is emptied.
    for (const bool cubeUnit : {false, true}) {
      const GLuint unit = cubeUnit ? kShadedStages + stage : stage;
      glActiveTexture(GL_TEXTURE0 + unit);
      if (used && cube == cubeUnit) {
        // SyncTexture uploads pending changes and leaves the texture bound on the active unit.
        SyncTexture(*texture);
        glBindSampler(unit, samplers_[stage]);
        ApplySampler(stage);
      } else {
        glBindTexture(cubeUnit ? GL_TEXTURE_CUBE_MAP : GL_TEXTURE_2D, 0);
        glBindSampler(unit, 0);
      }
    }
    // The program key holds 1 for a 2D texture and 2 for a cube at each stage, and keeps 0 where
    // there is none.
    if (used) context.textureKinds[stage] = cube ? 2 : 1;
  }
  glActiveTexture(GL_TEXTURE0);
  return context;
}

void GlDevice::BindVertices(const DrawRequest& request) {
  glBindVertexArray(vertexArray_);
  // For a vertex buffer, the attributes start at the stream offset within it.
  std::uintptr_t base = request.streamOffset;
  if (request.vertexBuffer != nullptr) {
    SyncBuffer(*request.vertexBuffer, GL_ARRAY_BUFFER);
  } else {
    // User vertices are copied into the shared stream buffer at byte 0 on every draw, so the
    // stream offset does not apply.
    glBindBuffer(GL_ARRAY_BUFFER, streamBuffer_);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(request.userVertices.size()),
                 request.userVertices.data(), GL_STREAM_DRAW);
    base = 0;
  }
  const VertexLayout& layout = *request.layout;
  const std::uint32_t stride = request.stride;
  Attribute(0, layout.position, GLint(layout.positionFloats), GL_FLOAT, GL_FALSE, stride, base);
  Attribute(1, layout.normal, 3, GL_FLOAT, GL_FALSE, stride, base);
  Attribute(2, layout.pointSize, 1, GL_FLOAT, GL_FALSE, stride, base);
  // GL_BGRA as the size makes GL read a colour's four bytes as B, G, R, A, so a 0xAARRGGBB word
  // arrives as RGBA normalised to 0..1.
  Attribute(3, layout.diffuse, GL_BGRA, GL_UNSIGNED_BYTE, GL_TRUE, stride, base);
  Attribute(4, layout.specular, GL_BGRA, GL_UNSIGNED_BYTE, GL_TRUE, stride, base);
  // Sets beyond the format's count are switched off at locations 5 and up, so no earlier draw's
  // arrays stay enabled.
  for (std::uint32_t set = 0; set < kMaxTexCoordSets; ++set) {
    Attribute(5 + set, set < layout.texCoordSets ? layout.texCoord[set] : -1,
              GLint(layout.texCoordFloats[set]), GL_FLOAT, GL_FALSE, stride, base);
  }
  // The element-buffer binding belongs to the vertex array, so it is bound only after that array.
  if (request.indexBuffer != nullptr) SyncBuffer(*request.indexBuffer, GL_ELEMENT_ARRAY_BUFFER);
}

Result GlDevice::DoDraw(const DrawRequest& request) {
  BindTarget();
  ApplyOutputStates();
  // Textures are bound before the program is chosen, because their kinds are part of the program's
  // key.
  DrawContext context = BindTextures();
  context.fvf = States().fvf;
  context.points = request.type == kPrimPointList;
  std::string error;
  FixedFunctionProgram* program = programs_->For(*this, context, error);
  // A program that does not build fails the draw, and its error text is dropped here.
  if (program == nullptr) return Result::kFailed;
  program->Use();
  program->Apply(*this);
  BindVertices(request);
  // An unknown primitive type falls back to triangles.
  const GLenum mode = Lookup(kPrimitive, request.type, GL_TRIANGLES);
  if (request.indexBuffer != nullptr) {
    const std::uint32_t size = request.indexBuffer->IndexSize();
    // startIndex counts indices, so the byte offset is startIndex times 2 or 4: a start of 10 with
    // 16-bit indices reads from byte 20.
    glDrawElementsBaseVertex(mode, GLsizei(request.indexCount),
                             size == 4 ? GL_UNSIGNED_INT : GL_UNSIGNED_SHORT,
                             reinterpret_cast<const void*>(std::uintptr_t(request.startIndex) * size),
                             request.baseVertex);
  } else {
    glDrawArrays(mode, GLint(request.firstVertex), GLsizei(request.vertexCount));
  }
  return Result::kOk;
}

}  // namespace tge::gfx
