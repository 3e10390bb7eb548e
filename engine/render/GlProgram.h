#pragma once
// One linked GLSL program of the GL renderer with its uniform locations looked up once by name. Needs the GL
// context current; not copyable.

#include <string>
#include <string_view>
#include <unordered_map>

namespace engine {

class GlProgram {
  public:
    GlProgram() = default;
    ~GlProgram();
    GlProgram(const GlProgram&) = delete;
    GlProgram& operator=(const GlProgram&) = delete;

    /// Compiles and links; false with the compiler's log in `error`.
    bool Build(std::string_view name, const char* vertexSource, const char* fragmentSource,
               std::string& error);
    /// Makes this the current program.
    void Use() const;
    /// Location of a uniform, -1 when the program has none of that name (cached either way).
    int Uniform(std::string_view name);
    unsigned Id() const { return program_; }

  private:
    unsigned program_ = 0;
    std::unordered_map<std::string, int> uniforms_;
};

}  // namespace engine
