#pragma once

#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

namespace platform {

enum class FrameTarget { Window, Capture };

// What a frame is drawn into: the window, or an offscreen frame that is read
// back for screenshots; through a multisampled frame when anti-aliased.
class FrameTargets {
public:
    // `samples`: per pixel of the frame as drawn; 0 without anti-aliasing.
    explicit FrameTargets(int samples) : _samples(samples) {}
    ~FrameTargets();
    FrameTargets(const FrameTargets&) = delete;
    FrameTargets& operator=(const FrameTargets&) = delete;

    // Sizes the frames `pixels` needs and binds the one drawn into.
    void Begin(glm::ivec2 pixels, FrameTarget target);
    // Resolves a multisampled frame into its target and unbinds.
    void Resolve();

    // Shows the last frame drawn to Capture on the window, its lower left
    // corner at `origin` (pixels from the lower left), on black elsewhere.
    void ShowCapture(glm::ivec2 windowPixels, glm::ivec2 origin) const;
    // The last frame drawn to Capture, RGBA rows top first.
    bool ReadCapture(std::vector<std::uint8_t>& rgba, int& width, int& height) const;

    int Samples() const { return _samples; }
    FrameTarget Target() const { return _target; }
    glm::ivec2 Size() const { return _size; }
    // The capture frame's buffers, for a second context to attach to a frame
    // buffer of its own; the generation counts their sizings.
    unsigned int CaptureColor() const { return _captureColor; }
    unsigned int CaptureDepth() const { return _captureDepth; }
    int CaptureGeneration() const { return _captureGeneration; }

private:
    void ResizeCapture(glm::ivec2 pixels);
    void ResizeSampled(glm::ivec2 pixels);

    int _samples = 0;
    FrameTarget _target = FrameTarget::Window;
    glm::ivec2 _size{0};
    // Made on first use: the capture frame on the first screenshot, the
    // multisampled one on the first anti-aliased frame.
    unsigned int _captureBuffer = 0, _captureColor = 0, _captureDepth = 0;
    glm::ivec2 _captureSize{0};
    int _captureGeneration = 0;
    unsigned int _sampledBuffer = 0, _sampledColor = 0, _sampledDepth = 0;
    glm::ivec2 _sampledSize{0};
};

}  // namespace platform
