/*
 * Mirrors engine buffers and textures into GL objects on demand. SyncBuffer and SyncTexture create
 * the GL object at first use and store it as the resource's backend; afterwards they upload only
 * what the resource reports as dirty. FramebufferOf builds on SyncTexture to give a render target
 * a framebuffer with its own depth-stencil renderbuffer, kept in the same GlTexture. Creation and
 * uploads both describe pixels through TransferOf, so they read the bytes the same way.
 */
#include "platform/gfx/GlResources.h"

#include "platform/gfx/States.h"

namespace tge::gfx {
namespace {

struct PixelTransfer {
  GLenum format;
  GLenum type;
  bool opaque;  // alpha reads as one
};

// Every storage format maps onto a GL transfer that reads its bytes as they
// are: 0xAARRGGBB words and the 16-bit packings with red in the high bits.
PixelTransfer TransferOf(std::uint32_t storageFormat) {
  switch (storageFormat) {
    // One 32-bit word per texel; the REV packing reads 0xAARRGGBB with blue in the low byte.
    case kFormatX8R8G8B8: return {GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV, true};
    case kFormatR5G6B5: return {GL_RGB, GL_UNSIGNED_SHORT_5_6_5, true};
    case kFormatX1R5G5B5: return {GL_BGRA, GL_UNSIGNED_SHORT_1_5_5_5_REV, true};
    case kFormatA1R5G5B5: return {GL_BGRA, GL_UNSIGNED_SHORT_1_5_5_5_REV, false};
    case kFormatA4R4G4B4: return {GL_BGRA, GL_UNSIGNED_SHORT_4_4_4_4_REV, false};
    // Any other format is read as a 32-bit word with alpha.
    default: return {GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV, false};
  }
}

GLenum FaceTarget(const Texture& texture, std::uint32_t face) {
  return texture.Kind() == TextureKind::kCube ? GL_TEXTURE_CUBE_MAP_POSITIVE_X + face : GL_TEXTURE_2D;
}

GlTexture& CreateTexture(Texture& texture) {
  auto data = std::make_unique<GlTexture>();
  data->target = texture.Kind() == TextureKind::kCube ? GL_TEXTURE_CUBE_MAP : GL_TEXTURE_2D;
  glGenTextures(1, &data->name);
  glBindTexture(data->target, data->name);
  TextureDesc desc;
  texture.GetLevelDesc(0, &desc);
  const PixelTransfer transfer = TransferOf(desc.format);
  // The opaque formats are stored without alpha, so sampling them reads alpha as one; the others
  // get RGBA8.
  const GLenum internal = desc.format == kFormatR5G6B5 || transfer.opaque ? GL_RGB8 : GL_RGBA8;
  // Each face and level gets storage with no data; its contents arrive later through SyncTexture.
  for (std::uint32_t face = 0; face < texture.FaceCount(); ++face) {
    for (std::uint32_t level = 0; level < texture.LevelCount(); ++level) {
      texture.GetLevelDesc(level, &desc);
      glTexImage2D(FaceTarget(texture, face), GLint(level), GLint(internal), GLsizei(desc.width),
                   GLsizei(desc.height), 0, transfer.format, transfer.type, nullptr);
    }
  }
  // MAX_LEVEL stops at the last allocated level, so a one-level texture is complete without
  // mipmaps.
  glTexParameteri(data->target, GL_TEXTURE_MAX_LEVEL, GLint(texture.LevelCount() - 1));
  // Settles the storage of every level now: a driver may otherwise move a
  // render target's images at its first mip generation and lose what was
  // drawn into level 0.
  if (texture.IsRenderTarget() && texture.LevelCount() > 1) glGenerateMipmap(data->target);
  // The reference is taken before ownership moves into the texture, which then keeps the object
  // alive.
  GlTexture& result = *data;
  texture.SetBackend(std::move(data));
  return result;
}

}  // namespace

GlTexture::~GlTexture() {
  // GL ignores the name 0, so a texture never used as a target frees only its texture name.
  glDeleteFramebuffers(1, &framebuffer);
  glDeleteRenderbuffers(1, &depth);
  glDeleteTextures(1, &name);
}

void SyncBuffer(Buffer& buffer, GLenum target) {
  auto* data = static_cast<GlBuffer*>(buffer.Backend());
  const std::span<const std::uint8_t> bytes = buffer.Bytes();
  if (data == nullptr) {
    auto created = std::make_unique<GlBuffer>();
    glGenBuffers(1, &created->name);
    glBindBuffer(target, created->name);
    // Non-dynamic buffers start as static storage; the first upload covers every byte, so the
    // pending dirty range is discarded.
    created->stored = (buffer.Usage() & kUsageDynamic) == 0;
    glBufferData(target, GLsizeiptr(bytes.size()), bytes.data(), created->stored ? GL_STATIC_DRAW : GL_DYNAMIC_DRAW);
    buffer.TakeDirtyRange();
    buffer.SetBackend(std::move(created));
    return;
  }
  glBindBuffer(target, data->name);
  const DirtyRange dirty = buffer.TakeDirtyRange();
  // A rewrite of the whole buffer orphans the old storage, so that a draw
  // still reading it never holds the update up.
  const bool whole = dirty.begin == 0 && dirty.end >= bytes.size();
  // A discard, any change to static storage or a whole rewrite respecifies the buffer as dynamic;
  // after that, partial changes go through glBufferSubData, so a dirty range of 64..128 uploads 64
  // bytes at offset 64.
  if (dirty.discard || (!dirty.Empty() && (data->stored || whole))) {
    data->stored = false;
    glBufferData(target, GLsizeiptr(bytes.size()), bytes.data(), GL_DYNAMIC_DRAW);
  } else if (!dirty.Empty()) {
    glBufferSubData(target, GLintptr(dirty.begin), GLsizeiptr(dirty.end - dirty.begin),
                    bytes.data() + dirty.begin);
  }
}

GlTexture& SyncTexture(Texture& texture) {
  auto* data = static_cast<GlTexture*>(texture.Backend());
  GlTexture& gl = data != nullptr ? *data : CreateTexture(texture);
  glBindTexture(gl.target, gl.name);
  TextureDesc desc;
  texture.GetLevelDesc(0, &desc);
  const PixelTransfer transfer = TransferOf(desc.format);
  // Each dirty face and level is replaced from its corner at 0,0, using the transfer of level 0's
  // format.
  texture.TakeDirtyImages([&](std::uint32_t face, std::uint32_t level, std::uint32_t width,
                              std::uint32_t height, std::span<const std::uint8_t> bytes) {
    glTexSubImage2D(FaceTarget(texture, face), GLint(level), 0, 0, GLsizei(width), GLsizei(height),
                    transfer.format, transfer.type, bytes.data());
  });
  // Automatic mipmaps are rebuilt only after DoRenderTargetChanged marked them stale; an explicit
  // request rebuilds them either way.
  const bool autoMips = (texture.Usage() & kUsageAutoGenMipMap) != 0 && gl.mipsStale;
  if (texture.TakeMipRequest() || autoMips) {
    // A one-level texture has nothing to generate but still clears the stale mark.
    if (texture.LevelCount() > 1) glGenerateMipmap(gl.target);
    gl.mipsStale = false;
  }
  return gl;
}

GLuint FramebufferOf(Texture& target) {
  GlTexture& gl = SyncTexture(target);
  // The framebuffer is made once and reused; its depth-stencil storage takes the size of level 0.
  if (gl.framebuffer != 0) return gl.framebuffer;
  TextureDesc desc;
  target.GetLevelDesc(0, &desc);
  glGenRenderbuffers(1, &gl.depth);
  glBindRenderbuffer(GL_RENDERBUFFER, gl.depth);
  glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, GLsizei(desc.width), GLsizei(desc.height));
  glGenFramebuffers(1, &gl.framebuffer);
  glBindFramebuffer(GL_FRAMEBUFFER, gl.framebuffer);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, gl.name, 0);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, gl.depth);
  // An incomplete framebuffer is deleted and 0 returned, which callers treat as none; a later call
  // tries again.
  if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
    glDeleteFramebuffers(1, &gl.framebuffer);
    gl.framebuffer = 0;
  }
  return gl.framebuffer;
}

}  // namespace tge::gfx
