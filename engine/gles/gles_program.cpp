/*
 * Builds the shader program for textured, tinted quads. Both shaders are compiled before either
 * result is looked at, so one run logs the errors of both. Each step that fails leads to a result
 * of 0, with the GL objects made so far deleted. A current GL context is needed throughout.
 */
#include "engine/gles/gles_program.h"

#include <GLES2/gl2.h>

#include <string>

#include "engine/log.h"

namespace eng::gles {
namespace {

// Multiplying by u_scale and taking off 1 turns window units into GL's -1 to 1. With a scale of
// 2/800, x = 0 lands on -1, 400 on 0 and 800 on 1.
constexpr const char* kVertexShader = R"(
attribute vec2 a_position;
attribute vec2 a_texCoord;
attribute vec4 a_color;
uniform vec2 u_scale;
varying vec2 v_texCoord;
varying vec4 v_color;
void main() {
    gl_Position = vec4(a_position * u_scale - 1.0, 0.0, 1.0);
    v_texCoord = a_texCoord;
    v_color = a_color;
}
)";

// Texture coordinates on a 4096-pixel atlas page need more than mediump where the GPU has it.
constexpr const char* kFragmentShader = R"(
#ifdef GL_FRAGMENT_PRECISION_HIGH
precision highp float;
#else
precision mediump float;
#endif
uniform sampler2D u_texture;
uniform float u_premultiply;
varying vec2 v_texCoord;
varying vec4 v_color;
void main() {
    vec4 c = texture2D(u_texture, v_texCoord) * v_color;
    c.rgb *= mix(1.0, c.a, u_premultiply);
    gl_FragColor = c;
}
)";

GLuint compile(GLenum kind, const char* source) {
    const GLuint shader = glCreateShader(kind);
    if (!shader) return 0;
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    GLint ok = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok == GL_TRUE) return shader;
    char text[512] = {};
    glGetShaderInfoLog(shader, sizeof text, nullptr, text);
    logLine("engine", std::string("GL ES shader does not compile: ") + text);
    glDeleteShader(shader);
    return 0;
}

}   // namespace

unsigned makeQuadProgram() {
    const GLuint vertex = compile(GL_VERTEX_SHADER, kVertexShader);
    const GLuint fragment = compile(GL_FRAGMENT_SHADER, kFragmentShader);
    GLuint program = vertex && fragment ? glCreateProgram() : 0;
    if (program) {
        glAttachShader(program, vertex);
        glAttachShader(program, fragment);
        // Locations take effect at linking, so these calls must stay before glLinkProgram; the
        // renderer then sets up its vertex attributes by the same constants, with no lookup.
        glBindAttribLocation(program, kPositionAttribute, "a_position");
        glBindAttribLocation(program, kTexCoordAttribute, "a_texCoord");
        glBindAttribLocation(program, kColorAttribute, "a_color");
        glLinkProgram(program);
        GLint ok = GL_FALSE;
        glGetProgramiv(program, GL_LINK_STATUS, &ok);
        if (ok != GL_TRUE) {
            char text[512] = {};
            glGetProgramInfoLog(program, sizeof text, nullptr, text);
            logLine("engine", std::string("GL ES program does not link: ") + text);
            glDeleteProgram(program);
            program = 0;
        }
    }
    // GL keeps an attached shader until its program is deleted, so the linked program goes on
    // working. This also frees the one shader that compiled when the other did not.
    if (vertex) glDeleteShader(vertex);
    if (fragment) glDeleteShader(fragment);
    return program;
}

}   // namespace eng::gles
