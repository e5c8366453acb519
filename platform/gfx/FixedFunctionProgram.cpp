/*
 * Compiles and links one GL program per fixed-function key, and uploads to uniforms the draw-time
 * values that the key leaves out. Build puts the GLSL version line and the key's constants in
 * front of the shared shader bodies, links them, looks up every uniform location once and fixes
 * the sampler units. Apply then pushes geometry, lighting, stage and pixel-test values from the
 * device states, and skips all of it while the device's state version matches the one last
 * applied. Colours packed as ARGB words, and floats stored as bit patterns in render states, are
 * unpacked before upload.
 */
#include "platform/gfx/FixedFunctionProgram.h"

#include <bit>
#include <cmath>
#include <span>

#include "platform/gfx/GlShaders.h"

namespace tge::gfx {
namespace {

// Returns the shader, or 0 with error set from the info log, which is cut to the 1024-byte buffer.
GLuint Compile(GLenum type, const char* source, std::string& error) {
  const GLuint shader = glCreateShader(type);
  glShaderSource(shader, 1, &source, nullptr);
  glCompileShader(shader);
  GLint ok = GL_FALSE;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  if (ok == GL_TRUE) return shader;
  char log[1024] = {};
  glGetShaderInfoLog(shader, sizeof log, nullptr, log);
  error = std::string("GL: shader compilation failed: ") + log;
  glDeleteShader(shader);
  return 0;
}

// Render states keep floats as their bit patterns in 32-bit words; this reinterprets the bits
// without converting the value.
float AsFloat(std::uint32_t bits) { return std::bit_cast<float>(bits); }

// ARGB word to RGBA in 0..1: 0x80FF0000 gives (1, 0, 0, 128/255).
std::array<float, 4> Unpack(std::uint32_t argb) {
  return {float((argb >> 16) & 255) / 255.0f, float((argb >> 8) & 255) / 255.0f,
          float(argb & 255) / 255.0f, float(argb >> 24) / 255.0f};
}

// Row-major 4x4 product: out[row][column] is the sum over k of a[row][k] * b[k][column].
Matrix Multiply(const Matrix& a, const Matrix& b) {
  Matrix out;
  for (int row = 0; row < 4; ++row) {
    for (int column = 0; column < 4; ++column) {
      float sum = 0;
      for (int k = 0; k < 4; ++k) sum += a.m[row * 4 + k] * b.m[k * 4 + column];
      out.m[row * 4 + column] = sum;
    }
  }
  return out;
}

// A row vector (x, y, z, w) times the matrix.
Vec3 Transform(const Vec3& v, float w, const Matrix& m) {
  // A w of 1 adds the matrix's bottom row, the translation for row vectors; a w of 0 ignores it.
  auto column = [&](int j) { return v.x * m.m[j] + v.y * m.m[4 + j] + v.z * m.m[8 + j] + w * m.m[12 + j]; };
  return {column(0), column(1), column(2)};
}

std::array<float, 4> Components(const ColorValue& c) { return {c.r, c.g, c.b, c.a}; }

std::string Source(const std::string& constants, const char* body) {
  // The version line must precede everything, including the key's constants.
  return "#version 330 core\n" + constants + body;
}

}  // namespace

GLuint LinkProgram(const char* vertexSource, const char* fragmentSource, std::string& error) {
  const GLuint vertex = Compile(GL_VERTEX_SHADER, vertexSource, error);
  // If the vertex shader fails, the fragment shader is never compiled and its error is left unset.
  // glDeleteShader(0) is ignored by GL.
  const GLuint fragment = vertex != 0 ? Compile(GL_FRAGMENT_SHADER, fragmentSource, error) : 0;
  if (fragment == 0) {
    glDeleteShader(vertex);
    return 0;
  }
  const GLuint program = glCreateProgram();
  glAttachShader(program, vertex);
  glAttachShader(program, fragment);
  glLinkProgram(program);
  // Deleting after the link only flags the shaders; GL frees them with the program.
  glDeleteShader(vertex);
  glDeleteShader(fragment);
  GLint ok = GL_FALSE;
  glGetProgramiv(program, GL_LINK_STATUS, &ok);
  if (ok == GL_TRUE) return program;
  char log[1024] = {};
  glGetProgramInfoLog(program, sizeof log, nullptr, log);
  error = std::string("GL: program link failed: ") + log;
  glDeleteProgram(program);
  return 0;
}

// Zero means Build never produced a program, so there is nothing to delete.
FixedFunctionProgram::~FixedFunctionProgram() {
  if (program_ != 0) glDeleteProgram(program_);
}

bool FixedFunctionProgram::Build(std::string& error) {
  const std::string vertex = Source(VertexConstants(key_), kFixedFunctionVertexShader);
  const std::string fragment = Source(FragmentConstants(key_), kFixedFunctionFragmentShader);
  program_ = LinkProgram(vertex.c_str(), fragment.c_str(), error);
  if (program_ == 0) return false;
  // Locations are looked up once. A uniform the compiler dropped because of a constant reports -1.
  LookUp();
  glUseProgram(program_);
  // 2D samplers use units 0 to 3 and cube samplers use units 4 to 7, one of each per stage. The
  // texture kind in the key decides which of the two a stage samples, and these units never
  // change.
  const GLint units2D[kShadedStages] = {0, 1, 2, 3};
  const GLint unitsCube[kShadedStages] = {4, 5, 6, 7};
  uniforms_.Ints(glGetUniformLocation(program_, "u_texture2D"), units2D);
  uniforms_.Ints(glGetUniformLocation(program_, "u_textureCube"), unitsCube);
  return true;
}

void FixedFunctionProgram::LookUp() {
  auto at = [this](const char* name) { return glGetUniformLocation(program_, name); };
  at_ = Locations{
      at("u_worldView"), at("u_projection"), at("u_viewport"), at("u_pointSize"), at("u_pointMin"),
      at("u_pointMax"), at("u_pointScaleFactors"),
      at("u_ambient"), at("u_matDiffuse"), at("u_matAmbient"), at("u_matSpecular"),
      at("u_matEmissive"), at("u_matPower"),
      at("u_lightDiffuse"), at("u_lightSpecular"), at("u_lightAmbient"), at("u_lightPosition"),
      at("u_lightDirection"), at("u_lightAttenuation"), at("u_lightSpot"),
      at("u_fogStart"), at("u_fogEnd"), at("u_fogColour"), at("u_texMatrix"),
      at("u_textureFactor"), at("u_alphaRef")};
}

void FixedFunctionProgram::Apply(const DeviceBase& device) {
  // The first Apply always uploads. After that, uploads happen only when the device's state
  // version has moved since the last upload.
  if (applied_ && device.StateVersion() == appliedVersion_) return;
  applied_ = true;
  appliedVersion_ = device.StateVersion();
  const DeviceStates& states = device.States();
  ApplyGeometry(states);
  // Lighting uniforms are uploaded only when the key turns lighting on, since otherwise the shader
  // does not read them.
  if (key_.lighting) ApplyLighting(states);
  ApplyStages(states);
  ApplyPixelTests(states);
}

void FixedFunctionProgram::ApplyGeometry(const DeviceStates& states) {
  // With row vectors, world times view takes object space to eye space in one matrix.
  const Matrix worldView = Multiply(states.world, states.view);
  uniforms_.Matrices(at_.worldView, worldView.m);
  uniforms_.Matrices(at_.projection, states.projection.m);
  const Viewport& vp = states.viewport;
  const float viewport[4] = {float(vp.x), float(vp.y), float(vp.width), float(vp.height)};
  uniforms_.Floats(at_.viewport, 4, viewport);
  const auto& rs = states.render;
  const float pointSize[1] = {AsFloat(rs[kRsPointSize])};
  const float pointMin[1] = {AsFloat(rs[kRsPointSizeMin])};
  const float pointMax[1] = {AsFloat(rs[kRsPointSizeMax])};
  const float factors[3] = {AsFloat(rs[kRsPointScaleA]), AsFloat(rs[kRsPointScaleB]),
                            AsFloat(rs[kRsPointScaleC])};
  uniforms_.Floats(at_.pointSize, 1, pointSize);
  uniforms_.Floats(at_.pointMin, 1, pointMin);
  uniforms_.Floats(at_.pointMax, 1, pointMax);
  uniforms_.Floats(at_.pointScaleFactors, 3, factors);
}

void FixedFunctionProgram::ApplyLighting(const DeviceStates& states) {
  uniforms_.Floats(at_.ambient, 4, Unpack(states.render[kRsAmbient]));
  const Material& material = states.material;
  uniforms_.Floats(at_.matDiffuse, 4, Components(material.diffuse));
  uniforms_.Floats(at_.matAmbient, 4, Components(material.ambient));
  uniforms_.Floats(at_.matSpecular, 4, Components(material.specular));
  uniforms_.Floats(at_.matEmissive, 4, Components(material.emissive));
  const float power[1] = {material.power};
  uniforms_.Floats(at_.matPower, 1, power);

  // Per-light arrays are packed contiguously so that each uniform array is uploaded in one call.
  float diffuse[kMaxLights][4], specular[kMaxLights][4], ambientColours[kMaxLights][4];
  float position[kMaxLights][3], direction[kMaxLights][3], attenuation[kMaxLights][4];
  float spot[kMaxLights][3];
  for (std::uint32_t i = 0; i < kMaxLights; ++i) {
    const Light& light = states.lights[i];
    const ColorValue* colours[3] = {&light.diffuse, &light.specular, &light.ambient};
    float(*targets[3])[4] = {diffuse, specular, ambientColours};
    for (int k = 0; k < 3; ++k) {
      targets[k][i][0] = colours[k]->r;
      targets[k][i][1] = colours[k]->g;
      targets[k][i][2] = colours[k]->b;
      targets[k][i][3] = colours[k]->a;
    }
    // Position uses w = 1 and direction uses w = 0, so only positions take the view's translation;
    // both end up in the eye space used by worldView.
    const Vec3 p = Transform(light.position, 1, states.view);
    const Vec3 d = Transform(light.direction, 0, states.view);
    position[i][0] = p.x, position[i][1] = p.y, position[i][2] = p.z;
    direction[i][0] = d.x, direction[i][1] = d.y, direction[i][2] = d.z;
    // Packed as range followed by the three attenuation factors.
    attenuation[i][0] = light.range;
    attenuation[i][1] = light.attenuation0;
    attenuation[i][2] = light.attenuation1;
    attenuation[i][3] = light.attenuation2;
    // Cosines of the half angles, so the shader compares against them directly: theta = pi/2 gives
    // cos(pi/4), about 0.707.
    spot[i][0] = std::cos(light.theta / 2);
    spot[i][1] = std::cos(light.phi / 2);
    spot[i][2] = light.falloff;
  }
  uniforms_.Floats(at_.lightDiffuse, 4, std::span(&diffuse[0][0], kMaxLights * 4));
  uniforms_.Floats(at_.lightSpecular, 4, std::span(&specular[0][0], kMaxLights * 4));
  uniforms_.Floats(at_.lightAmbient, 4, std::span(&ambientColours[0][0], kMaxLights * 4));
  uniforms_.Floats(at_.lightPosition, 3, std::span(&position[0][0], kMaxLights * 3));
  uniforms_.Floats(at_.lightDirection, 3, std::span(&direction[0][0], kMaxLights * 3));
  uniforms_.Floats(at_.lightAttenuation, 4, std::span(&attenuation[0][0], kMaxLights * 4));
  uniforms_.Floats(at_.lightSpot, 3, std::span(&spot[0][0], kMaxLights * 3));
}

void FixedFunctionProgram::ApplyStages(const DeviceStates& states) {
  float matrices[kShadedStages][16];
  for (std::uint32_t i = 0; i < kShadedStages; ++i) {
    // The matrices are copied into one buffer so all stages upload in a single call.
    std::copy(states.texture[i].m, states.texture[i].m + 16, matrices[i]);
  }
  uniforms_.Matrices(at_.texMatrix, std::span(&matrices[0][0], kShadedStages * 16));
  uniforms_.Floats(at_.textureFactor, 4, Unpack(states.render[kRsTextureFactor]));
}

void FixedFunctionProgram::ApplyPixelTests(const DeviceStates& states) {
  const auto& rs = states.render;
  const float fog[2] = {AsFloat(rs[kRsFogStart]), AsFloat(rs[kRsFogEnd])};
  uniforms_.Floats(at_.fogStart, 1, std::span(fog, 1));
  uniforms_.Floats(at_.fogEnd, 1, std::span(fog + 1, 1));
  uniforms_.Floats(at_.fogColour, 4, Unpack(rs[kRsFogColor]));
  // Only the low byte is used, kept on the 0..255 scale: a state of 0x180 gives 128.
  const float alphaRef[1] = {float(rs[kRsAlphaRef] & 0xFF)};
  uniforms_.Floats(at_.alphaRef, 1, alphaRef);
}

}  // namespace tge::gfx
