// A mouse for tests of the program's drags: the left button goes down at a client point as the
// window receives it (held, and WM_LBUTTONDOWN queued), then the cursor moves, waits, lets the
// test act, and the button is released, one step per pass of the native event loop. The drag
// loop under test polls that loop between its own passes, so it sees every step; each move is
// held for a few passes so that the loop has drawn it before the next one comes.
//
// The steps start once the queue is empty, that is when the press has been taken out of it.
//
// Header-only, with Qt: a test that uses it links Qt and reaches the platform's internals.
#pragma once

#include <QCoreApplication>
#include <QMouseEvent>
#include <QTimer>

#include <cstddef>
#include <functional>
#include <utility>
#include <vector>

#include "base/Types.h"
#include "platform/Messages.h"
#include "platform/Window.h"
#include "platform/qt/QtWindow.h"
#include "platform/qt/WindowInternal.h"

namespace qm::test {

class ScriptedMouse {
public:
    ScriptedMouse() {
        timer_.setInterval(0);
        QObject::connect(&timer_, &QTimer::timeout, [this] { Next(); });
    }
    ScriptedMouse(const ScriptedMouse&) = delete;
    ScriptedMouse& operator=(const ScriptedMouse&) = delete;

    // Presses the button at once.
    void Press(Point client) {
        at_ = client;
        Send(QEvent::MouseButtonPress, Qt::LeftButton);
    }
    ScriptedMouse& MoveTo(Point client, int passes = 3) {
        steps_.push_back(Step{client, {}, false});
        for (int i = 0; i < passes; ++i) steps_.push_back(Step{client, {}, false});
        return *this;
    }
    // Runs inside the drag, at this point of the script.
    ScriptedMouse& Then(std::function<void()> action) {
        steps_.push_back(Step{Point{}, std::move(action), false});
        steps_.back().keepsPlace = true;
        return *this;
    }
    ScriptedMouse& Release() {
        steps_.push_back(Step{Point{}, {}, true});
        steps_.back().keepsPlace = true;
        return *this;
    }
    void Start() { timer_.start(); }
    bool Done() const { return next_ >= steps_.size(); }

private:
    struct Step {
        Point at;
        std::function<void()> action;
        bool release = false;
        bool keepsPlace = false;  // an action or the release, where the cursor stands
    };

    void Send(QEvent::Type type, Qt::MouseButtons held) {
        QPointF p(platform::qt::ToWindowPoint(QPoint(at_.x, at_.y)));
        QMouseEvent event(type, p, p, Qt::LeftButton, held, Qt::NoModifier);
        QCoreApplication::sendEvent(platform::qt::MainWidget(), &event);
    }

    void Next() {
        if (platform::PendingMessageCount() > 0) return;  // the press is still queued
        if (Done()) {
            timer_.stop();
            return;
        }
        const Step step = steps_[next_++];
        if (step.release) {
            Send(QEvent::MouseButtonRelease, Qt::NoButton);
        } else if (step.action) {
            step.action();
        } else if (!step.keepsPlace) {
            at_ = step.at;
            platform::SetCursorPos(at_.x, at_.y);
        }
        if (Done()) timer_.stop();
    }

    QTimer timer_;
    std::vector<Step> steps_;
    std::size_t next_ = 0;
    Point at_;
};

}  // namespace qm::test
