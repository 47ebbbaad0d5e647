#include "engine/gles/gles_texture.h"

#include <GLES2/gl2.h>

namespace eng::gles {

GlesTexture::~GlesTexture() {
    if (name() && !page) {   // a picture on a page: the name is the page's
        const GLuint id = name_;
        glDeleteTextures(1, &id);
    }
}

unsigned GlesTexture::name() const {
    const auto state = state_.lock();
    return state && state->ready && state->generation == generation_ ? name_ : 0;
}

void GlesTexture::setName(unsigned name) {
    const auto state = state_.lock();
    name_ = name;
    generation_ = state ? state->generation : 0;
}

}   // namespace eng::gles
