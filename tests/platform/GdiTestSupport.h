// Shared by the gdi_*_test files: a Qt application for fonts, and a memory context on a bitmap.
#pragma once

#include <gtest/gtest.h>

#include <QGuiApplication>

#include <memory>

#include "platform/Gdi.h"
#include "platform/qt/QtGdi.h"

namespace qm::test {

class QtEnvironment : public ::testing::Environment {
public:
    void SetUp() override {
        if (!QGuiApplication::instance()) app_ = std::make_unique<QGuiApplication>(argc_, argv_);
    }
    void TearDown() override { app_.reset(); }

private:
    int argc_ = 1;
    char name_[8] = "gdi";
    char* argv_[2] = {name_, nullptr};
    std::unique_ptr<QGuiApplication> app_;
};

// A memory context with a width x height bitmap filled with `fill`.
struct Canvas {
    platform::Dc dc = nullptr;
    platform::Bitmap bitmap = nullptr;
    platform::Bitmap old = nullptr;

    Canvas(int width, int height, ColorRef fill = 0xFFFFFF) {
        dc = platform::CreateMemoryDc();
        bitmap = platform::CreateBitmap(width, height);
        old = platform::SelectBitmap(dc, bitmap);
        platform::qt::BitmapImage(bitmap)->fill(platform::qt::ToQColor(fill));
    }
    ~Canvas() {
        platform::SelectBitmap(dc, old);
        platform::DeleteDc(dc);
        platform::DeleteObject(bitmap);
    }
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;

    QImage& Image() const { return *platform::qt::BitmapImage(bitmap); }
    ColorRef At(int x, int y) const { return platform::GetBitmapPixel(bitmap, x, y); }
    // Pixels that differ from `before`.
    int Changed(const QImage& before) const {
        int n = 0;
        for (int y = 0; y < before.height(); ++y)
            for (int x = 0; x < before.width(); ++x) n += before.pixel(x, y) != Image().pixel(x, y);
        return n;
    }
};

}  // namespace qm::test
