/*
 * Holds the off-screen buffers that a frame is drawn into and copies the finished picture on.
 * Begin sizes and binds the buffer to draw to: the multisampled one when there is more than one
 * sample, else the capture or the window. Resolve ends the frame, using the target and size that
 * Begin stored, so the two are called in pairs. ShowCapture and ReadCapture work on the capture
 * once it has been resolved. All of it needs the GL context to be current.
 */
#include "platform/gl/frame_targets.h"

#include <algorithm>
#include <cstddef>

#include <epoxy/gl.h>

namespace platform {
namespace {

// Colour and depth render buffers of `pixels` attached to `buffer`, made on first use.
void SizeFrame(unsigned int& buffer, unsigned int& color, unsigned int& depth, int samples, glm::ivec2 pixels) {
    // The names are made once; a later call gives the same render buffers new storage, which
    // discards their contents.
    if (buffer == 0) {
        glGenFramebuffers(1, &buffer);
        glGenRenderbuffers(1, &color);
        glGenRenderbuffers(1, &depth);
    }
    glBindRenderbuffer(GL_RENDERBUFFER, color);
    // Colour and depth take the same sample count, without which the framebuffer would be
    // incomplete; 0 means no multisampling.
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_RGBA8, pixels.x, pixels.y);
    glBindRenderbuffer(GL_RENDERBUFFER, depth);
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_DEPTH_COMPONENT24, pixels.x, pixels.y);
    glBindFramebuffer(GL_FRAMEBUFFER, buffer);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, color);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth);
}

}  // namespace

FrameTargets::~FrameTargets() {
    // GL ignores the name 0, so buffers that were never made need no test.
    glDeleteFramebuffers(1, &_captureBuffer);
    glDeleteRenderbuffers(1, &_captureColor);
    glDeleteRenderbuffers(1, &_captureDepth);
    glDeleteFramebuffers(1, &_sampledBuffer);
    glDeleteRenderbuffers(1, &_sampledColor);
    glDeleteRenderbuffers(1, &_sampledDepth);
}

void FrameTargets::ResizeCapture(glm::ivec2 pixels) {
    // The size alone is not enough: it could match before the buffer has been made.
    if (pixels == _captureSize && _captureBuffer != 0) return;
    _captureSize = pixels;
    // Goes up each time the storage is replaced and the picture in it is lost.
    ++_captureGeneration;
    SizeFrame(_captureBuffer, _captureColor, _captureDepth, 0, pixels);
}

void FrameTargets::ResizeSampled(glm::ivec2 pixels) {
    if (pixels == _sampledSize && _sampledBuffer != 0) return;
    _sampledSize = pixels;
    SizeFrame(_sampledBuffer, _sampledColor, _sampledDepth, _samples, pixels);
}

void FrameTargets::Begin(glm::ivec2 pixels, FrameTarget target) {
    _target = target;
    // At least one pixel each way: 0 x 720 becomes 1 x 720.
    _size = glm::max(pixels, glm::ivec2(1));
    // Sized even when drawing goes to the multisampled buffer, because Resolve copies into it.
    if (target == FrameTarget::Capture) ResizeCapture(_size);
    if (_samples > 1) ResizeSampled(_size);
    // Must come after the resizing, which leaves whichever buffer it sized bound.
    glBindFramebuffer(GL_FRAMEBUFFER, _samples > 1 ? _sampledBuffer : target == FrameTarget::Capture ? _captureBuffer : 0);
    glViewport(0, 0, _size.x, _size.y);
}

void FrameTargets::Resolve() {
    if (_samples > 1) {
        glBindFramebuffer(GL_READ_FRAMEBUFFER, _sampledBuffer);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, _target == FrameTarget::Capture ? _captureBuffer : 0);
        // Averages the samples into single pixels. GL wants both rectangles the same size for
        // this, hence _size for each; depth is not copied.
        glBlitFramebuffer(0, 0, _size.x, _size.y, 0, 0, _size.x, _size.y, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

void FrameTargets::ShowCapture(glm::ivec2 windowPixels, glm::ivec2 origin) const {
    // With no capture made yet the window is left untouched.
    if (_captureBuffer == 0) return;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, windowPixels.x, windowPixels.y);
    // A scissor rectangle left on would cut both the clear and the copy.
    glDisable(GL_SCISSOR_TEST);
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, _captureBuffer);
    // Copied pixel for pixel, unscaled. `origin` counts from the window's bottom left, as GL does,
    // and what the capture does not cover stays black.
    glBlitFramebuffer(0, 0, _captureSize.x, _captureSize.y, origin.x, origin.y, origin.x + _captureSize.x,
                      origin.y + _captureSize.y, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

bool FrameTargets::ReadCapture(std::vector<std::uint8_t>& rgba, int& width, int& height) const {
    if (_captureBuffer == 0) return false;
    width = _captureSize.x;
    height = _captureSize.y;
    std::vector<std::uint8_t> bottomUp(static_cast<std::size_t>(width) * height * 4);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, _captureBuffer);
    // Rows without padding, as the row size below assumes.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, bottomUp.data());
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    const std::size_t row = static_cast<std::size_t>(width) * 4;
    rgba.resize(bottomUp.size());
    for (int y = 0; y < height; ++y) {
        // GL returns the bottom row first: at height 3, row 0 of the result is row 2 of what was
        // read.
        std::copy_n(bottomUp.begin() + static_cast<std::ptrdiff_t>(row * (height - 1 - y)), row,
                    rgba.begin() + static_cast<std::ptrdiff_t>(row * y));
    }
    // Alpha of the frame is coverage bookkeeping, not transparency.
    for (std::size_t i = 3; i < rgba.size(); i += 4) rgba[i] = 255;
    // The sizes and pixels have been filled in by now even on failure, so callers must go by the
    // result.
    return glGetError() == GL_NO_ERROR;
}

}  // namespace platform
