// The one shader program every quad is drawn with (GLSL ES 1.00): a vertex's window units mapped
// onto the whole surface (the exact fit), its texture sampled and tinted by its colour; for the
// screen blend the colour leaves premultiplied by its alpha, which that blend needs.
#pragma once

namespace eng::gles {

// Attribute locations, bound before linking.
enum : unsigned { kPositionAttribute = 0, kTexCoordAttribute = 1, kColorAttribute = 2 };

// Compiles and links the program; 0, with a log line, when GL refuses it.
unsigned makeQuadProgram();

}   // namespace eng::gles
