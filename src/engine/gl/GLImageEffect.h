#pragma once
// The full-screen image effects of a camera in the GL back end: once a view is drawn, its pixels are copied
// into a texture and drawn back over the view through each effect's program, in component order. Programs are
// known by the effect material's shader name; a name without a program passes the image through unchanged.
#include <map>
#include <string>

#include "engine/gl/GL.h"

namespace dg {

struct ViewPlan;

namespace gl {

class ImageEffectPass {
public:
    ImageEffectPass() = default;
    ~ImageEffectPass();
    ImageEffectPass(const ImageEffectPass&) = delete;
    ImageEffectPass& operator=(const ImageEffectPass&) = delete;

    // Runs the effects of the view's camera over its pixel rect (x, y, w, h, as the view was drawn).
    // Returns the number of passes drawn.
    int Apply(const ViewPlan& view, GLint x, GLint y, GLsizei w, GLsizei h);

private:
    struct Program {
        GLuint id = 0;
        GLint mainTex = -1, sampleDist = -1, sampleStrength = -1;
        bool tried = false;
    };
    const Program* ProgramFor(const std::string& shaderName);

    std::map<std::string, Program> programs_;
    GLuint texture_ = 0, vao_ = 0;
    GLsizei texW_ = 0, texH_ = 0;
};

} // namespace gl
} // namespace dg
