// One GL program of the fixed-function formulas: the draw's choices (a
// FixedFunctionKey) built in as constants, the rest in uniforms looked up
// once at link time. Apply is the one place where device states, the
// material and the lights become uniform values; a value the program holds
// already is not sent again.
#pragma once
#include <epoxy/gl.h>

#include <string>

#include "platform/gfx/FixedFunctionKey.h"
#include "platform/gfx/UniformCache.h"

namespace tge::gfx {

// Compiles and links a vertex and a fragment shader; 0 with error set on failure.
GLuint LinkProgram(const char* vertexSource, const char* fragmentSource, std::string& error);

class FixedFunctionProgram {
 public:
  explicit FixedFunctionProgram(const FixedFunctionKey& key) : key_(key) {}
  FixedFunctionProgram(const FixedFunctionProgram&) = delete;
  FixedFunctionProgram& operator=(const FixedFunctionProgram&) = delete;
  ~FixedFunctionProgram();

  bool Build(std::string& error);
  void Use() const { glUseProgram(program_); }
  // Uploads what changed since this program's last call (by state version).
  void Apply(const DeviceBase& device);

 private:
  struct Locations {
    GLint worldView, projection, viewport, pointSize, pointMin, pointMax, pointScaleFactors;
    GLint ambient, matDiffuse, matAmbient, matSpecular, matEmissive, matPower;
    GLint lightDiffuse, lightSpecular, lightAmbient, lightPosition, lightDirection,
        lightAttenuation, lightSpot;
    GLint fogStart, fogEnd, fogColour, texMatrix, textureFactor, alphaRef;
  };

  void LookUp();
  void ApplyGeometry(const DeviceStates& states);
  void ApplyLighting(const DeviceStates& states);
  void ApplyStages(const DeviceStates& states);
  void ApplyPixelTests(const DeviceStates& states);

  FixedFunctionKey key_;
  GLuint program_ = 0;
  Locations at_{};
  UniformCache uniforms_;
  std::uint64_t appliedVersion_ = 0;
  bool applied_ = false;
};

}  // namespace tge::gfx
