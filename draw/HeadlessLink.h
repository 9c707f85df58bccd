#pragma once
// A window stand-in for headless drawing: a fixed client size, and the completion
// signal counted and, when a recorder is given, recorded on it.

#include "draw/DrawContext.h"
#include "draw/RecordingSurface.h"

namespace morvant {

class HeadlessLink final : public WindowLink {
public:
    HeadlessLink(ClientSize size, RecordingSurface* recorder) : size_(size), recorder_(recorder) {}
    ClientSize clientSize() const override { return size_; }
    void beep() override {
        ++beeps_;
        if (recorder_ != nullptr) recorder_->recordBeep();
    }
    void flashCaption() override {
        ++flashes_;
        if (recorder_ != nullptr) recorder_->recordFlash();
    }
    int beeps() const { return beeps_; }
    int flashes() const { return flashes_; }
    void setRecorder(RecordingSurface* recorder) { recorder_ = recorder; }

private:
    ClientSize size_;
    RecordingSurface* recorder_;
    int beeps_ = 0;
    int flashes_ = 0;
};

}  // namespace morvant
