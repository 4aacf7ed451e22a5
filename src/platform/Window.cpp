// The main window: a frameless top-level widget holding the menu bar and the client framebuffer,
// the screen metrics, and the start and end of the platform's application object.
#include "platform/Window.h"

#include <QAbstractNativeEventFilter>
#include <QApplication>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QHashSeed>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QScreen>
#include <QTimer>

#include <algorithm>
#include <clocale>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <optional>

#include "platform/Messages.h"
#include "platform/Zoom.h"
#include "platform/qt/PlatformState.h"
#include "platform/qt/QtWindow.h"
#include "platform/qt/SoundInternal.h"
#include "platform/qt/WindowInternal.h"

namespace qm::platform {
namespace qt {
namespace {

class MainWindow final : public QWidget {
public:
    MainWindow() : QWidget(nullptr, Qt::Window | Qt::FramelessWindowHint) {
        // Input methods like to eat Ctrl+Space, which the program uses to toggle the bar.
        setAttribute(Qt::WA_InputMethodEnabled, false);
        setAttribute(Qt::WA_OpaquePaintEvent);
        setFocusPolicy(Qt::StrongFocus);
        // No black window palette: the bar and list boxes inherit it and their text would vanish.
        // The paint fills everything outside the framebuffer with black itself.
        setMouseTracking(true);
    }

protected:
    bool event(QEvent* e) override {
        switch (e->type()) {
            // Taken before QWidget::event so Tab never moves the focus: every key goes to the queue,
            // except one the menu bar had in menu mode (after a tap of Alt) and passed on unused.
            case QEvent::KeyPress:
            case QEvent::KeyRelease:
                if (CameThroughMenuBar(e)) {
                    e->accept();
                    return true;
                }
                HandleKeyEvent(static_cast<QKeyEvent*>(e), e->type() == QEvent::KeyPress);
                return true;
            case QEvent::WindowDeactivate: HandleDeactivation(); break;
            case QEvent::ScreenChangeInternal:
                // Another pixel ratio needs another shown copy; the zoom, which the program's layout
                // was made for, stays.
                RelayoutMainWindow();
                break;
            default: break;
        }
        return QWidget::event(e);
    }
    void mousePressEvent(QMouseEvent* e) override { HandleMouseEvent(e, ToClientPoint(e->position()), false); }
    void mouseReleaseEvent(QMouseEvent* e) override { HandleMouseEvent(e, ToClientPoint(e->position()), false); }
    void mouseDoubleClickEvent(QMouseEvent* e) override { HandleMouseEvent(e, ToClientPoint(e->position()), true); }
    void mouseMoveEvent(QMouseEvent* e) override { HandleMouseEvent(e, ToClientPoint(e->position()), false); }
    void wheelEvent(QWheelEvent* e) override { HandleWheelEvent(e, ToClientPoint(e->position())); }
    void paintEvent(QPaintEvent* e) override {
        QPainter painter(this);
        PaintClient(painter, e->region());
    }
    void resizeEvent(QResizeEvent*) override { RelayoutMainWindow(); }
    void closeEvent(QCloseEvent* e) override {
        // Closed by the desktop's own means: the request goes through the queue, whose default
        // handling destroys the window; Qt must not close it behind the program's back.
        e->ignore();
        PostMessage(WM_CLOSE, 0, 0);
    }
};

WindowPart& TheWindow() { return State().window; }

// Notices the X server destroying the main window behind Qt's back (a window manager, xdotool
// windowclose): Qt keeps the widget and the program would run on with no window.
class DestroyedWindowFilter final : public QAbstractNativeEventFilter {
public:
    bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override {
        if (type != "xcb_generic_event_t" || message == nullptr) return false;
        QWidget* window = TheWindow().widget.data();
        if (!window || !window->testAttribute(Qt::WA_WState_Created)) return false;
        if (IsDestroyNotifyFor(static_cast<const uint8_t*>(message), 32, uint32_t(window->winId()))) {
            // Not from inside Qt's own handling of the event: the widget goes once it is done.
            QTimer::singleShot(0, [] { MainWindowDestroyedOutside(); });
        }
        return false;
    }
};

int MeasureMenuHeight() {
    int& measured = TheWindow().measuredMenuHeight;
    if (measured > 0) return measured;
    if (!qobject_cast<QApplication*>(QCoreApplication::instance())) return 20;
    QMenuBar bar;
    bar.addMenu(QStringLiteral("&File"));
    measured = bar.sizeHint().height();
    if (measured <= 0) measured = 20;
    return measured;
}

int ChooseZoom() {
    const WindowPart& w = TheWindow();
    if (w.zoomOverride > 0) return w.zoomOverride;
    if (int asked = ParseZoom(qgetenv("QUILLMAZE_ZOOM").toStdString())) return asked;
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance())) return 1;
    QScreen* screen = w.widget ? w.widget->screen() : QGuiApplication::primaryScreen();
    if (!screen) return 1;
    QRect avail = screen->availableGeometry();
    return ZoomForArea(avail.width(), avail.height(), MeasureMenuHeight());
}

}  // namespace

bool IsDestroyNotifyFor(const uint8_t* event, size_t size, uint32_t window) {
    // xcb_destroy_notify_event_t: response type 17 (the top bit marks a sent event), then at
    // offset 8 the window destroyed.
    constexpr uint8_t kDestroyNotify = 17;
    if (event == nullptr || size < 12 || (event[0] & 0x7F) != kDestroyNotify) return false;
    uint32_t destroyed = 0;
    std::memcpy(&destroyed, event + 8, sizeof destroyed);
    return destroyed == window;
}

void MainWindowDestroyedOutside() {
    if (TheWindow().widget) DestroyMainWindow();
}

void InstallDestroyedWindowFilter() {
    static DestroyedWindowFilter filter;
    static QCoreApplication* installedOn = nullptr;
    QCoreApplication* application = QCoreApplication::instance();
    if (!application || application == installedOn) return;
    application->installNativeEventFilter(&filter);
    installedOn = application;
}

QWidget* MainWidget() { return TheWindow().widget.data(); }

int Zoom() { return TheWindow().widget ? TheWindow().zoom : ChooseZoom(); }

int DeviceScale() {
    QWidget* window = MainWidget();
    double ratio = window ? window->devicePixelRatioF() : 1.0;
    if (!window && qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
        if (QScreen* screen = QGuiApplication::primaryScreen()) ratio = screen->devicePixelRatio();
    }
    return DeviceScaleFor(Zoom(), ratio);
}

QPoint ToClientPoint(QPointF p) {
    const double z = Zoom();
    auto cut = [](double v) { return int(std::clamp(std::floor(v), -1e9, 1e9)); };
    return QPoint(cut(p.x() / z), cut((p.y() - ClientTop()) / z));
}

QRect ToWindowRect(const QRect& r) {
    const int64_t z = Zoom();
    // Wide arithmetic, then cut to what a widget's geometry can hold.
    auto cut = [](int64_t v) { return int(std::clamp<int64_t>(v, -(int64_t(1) << 30), int64_t(1) << 30)); };
    return QRect(cut(r.x() * z), cut(r.y() * z + ClientTop()), cut(r.width() * z), cut(r.height() * z));
}

bool SendToWindow(uint32_t kind, uint64_t wParam, int64_t lParam) {
    WindowProcedure procedure = TheWindow().procedure;
    if (!procedure) return false;
    procedure(Message{kind, wParam, lParam});
    return true;
}

void PaintPendingNow() {
    int& pending = TheWindow().paintingPending;
    if (MainWidget() && HasInvalidRegion() && pending == 0) {
        ++pending;
        SendToWindow(WM_PAINT, 0, 0);
        --pending;
    }
    PresentWindow();
}

int ClientTop() {
    if (!MainWidget() || !MenuBarWidget(TheWindow().bar)) return 0;
    ScreenMetrics m = GetScreenMetrics();
    return (m.menuHeight + m.borderHeight) * Zoom();
}

void RelayoutMainWindow() {
    QWidget* window = MainWidget();
    if (!window) return;
    const int z = Zoom();
    if (QMenuBar* bar = MenuBarWidget(TheWindow().bar)) {
        // A normal widget at Qt's own scale, padded to whole program pixels at a zoom.
        bar->setGeometry(0, 0, window->width(), GetScreenMetrics().menuHeight * z);
        bar->show();
    }
    int top = ClientTop();
    ResizeFramebuffer(QSize(window->width() / z, std::max(0, window->height() - top) / z), DeviceScale());
    RepositionListBoxes();
    window->update();
}

}  // namespace qt

void InitPlatform(int& argc, char** argv) {
    qt::PlatformState& state = qt::State();  // made now, unless something reached the platform before
    if (!QCoreApplication::instance()) {
        // A reproducible build asks for the same files from the same input. The toolkit's hashes
        // are seeded per process, and the PDF writer emits its fonts in hash order: fixed first.
        if (const char* epoch = std::getenv("SOURCE_DATE_EPOCH"); epoch && *epoch)
            QHashSeed::setDeterministicGlobalSeed();
        state.toolkit.application = new QApplication(argc, argv);
        // Dialogs closing must never end the program; the shell's loop does that.
        QApplication::setQuitOnLastWindowClosed(false);
    }
    // Qt takes the process locale from the environment; numbers are read and written in C's.
    std::setlocale(LC_ALL, "C");
}

void ShutdownPlatform() {
    qt::ReleaseSoundOutput();
    DestroyMainWindow();
    qt::DestroyAllListBoxes();
    qt::DestroyAllMenus();
    delete qt::State().toolkit.application;
    qt::RestoreToolkitMessages();
    // Last: what Qt objects the state held are gone with their owners.
    qt::FreeState();
}

bool CreateMainWindow(std::string_view title, int width, int height) {
    if (qt::MainWidget()) return false;
    if (!qobject_cast<QApplication*>(QCoreApplication::instance())) return false;
    // Chosen before the window exists, as the screen metrics the caller sized it by were.
    const int zoom = qt::ChooseZoom();
    auto* w = new qt::MainWindow();
    qt::TheWindow().widget = w;
    qt::InstallDestroyedWindowFilter();
    qt::TheWindow().zoom = zoom;
    qt::SetQueueOwnerAlive(true);
    w->setWindowTitle(qt::FromAnsi(title));
    if (QMenuBar* bar = qt::MenuBarWidget(qt::TheWindow().bar)) bar->setParent(w);
    w->resize(int(std::clamp<int64_t>(int64_t(width) * zoom, 1, 32767)),
              int(std::clamp<int64_t>(int64_t(height) * zoom, 1, 32767)));
    qt::RelayoutMainWindow();
    qt::ApplyCursor();
    return true;
}

void ShowMainWindow() {
    QWidget* window = qt::MainWidget();
    if (!window) return;
    window->show();
    window->raise();
    window->activateWindow();
    window->setFocus(Qt::ActiveWindowFocusReason);
}

void DestroyMainWindow() {
    qt::WindowPart& w = qt::TheWindow();
    if (!w.widget) return;
    // Nothing queued for the window may reach a screen any more (a key behind Alt+F4).
    qt::SetQueueOwnerAlive(false);
    w.widget->hide();
    if (!qt::SendToWindow(WM_DESTROY, 0, 0)) qt::PushFrontMessage(WM_DESTROY, 0, 0);
    // The bar survives its window: the program owns its menus and destroys them itself.
    qt::DetachMenuWidget(w.bar);
    delete w.widget.data();
    w.widget = nullptr;
    w.zoom = 1;
    qt::DropFramebuffer();
}

bool HasMainWindow() { return qt::MainWidget() != nullptr; }

void MoveMainWindow(int x, int y) {
    if (QWidget* window = qt::MainWidget()) window->move(x, y);
}

Rect MainWindowRect() {
    QWidget* window = qt::MainWidget();
    if (!window) return {};
    QRect r = window->frameGeometry();
    return Rect{r.left(), r.top(), r.left() + r.width(), r.top() + r.height()};
}

Rect ClientRect() {
    if (QImage* fb = qt::Framebuffer()) return Rect{0, 0, fb->width(), fb->height()};
    return Rect{};
}

ScreenMetrics GetScreenMetrics() {
    if (const std::optional<ScreenMetrics>& forced = qt::TheWindow().metricsOverride) return *forced;
    ScreenMetrics m;
    m.screenWidth = 800;
    m.screenHeight = 600;
    int availWidth = 800, availHeight = 600;
    if (QGuiApplication::instance()) {
        if (QScreen* screen = QGuiApplication::primaryScreen()) {
            QRect whole = screen->geometry();
            QRect avail = screen->availableGeometry();
            m.screenWidth = whole.width();
            m.screenHeight = whole.height();
            availWidth = avail.width();
            availHeight = avail.height();
        }
    }
    // The client is the program's: in its pixels.
    const int z = qt::Zoom();
    m.fullWidth = availWidth / z;
    m.fullHeight = availHeight / z;
    m.menuHeight = BarHeightAtZoom(qt::MeasureMenuHeight(), z);
    m.borderHeight = 1;
    return m;
}

void OverrideScreenMetrics(const ScreenMetrics* metrics) {
    if (metrics)
        qt::TheWindow().metricsOverride = *metrics;
    else
        qt::TheWindow().metricsOverride.reset();
    qt::RelayoutMainWindow();
}

int WindowZoom() { return qt::Zoom(); }

void OverrideZoom(int zoom) { qt::TheWindow().zoomOverride = std::clamp(zoom, 0, kMaxZoom); }

Menu GetMenuBar() { return qt::TheWindow().bar; }

void SetMenuBar(Menu menu) {
    if (menu && !qt::MenuBarWidget(menu)) return;  // only bars go on the window
    Menu& attached = qt::TheWindow().bar;
    if (menu == attached) return;
    qt::DetachMenuWidget(attached);
    attached = menu;
    if (QMenuBar* bar = qt::MenuBarWidget(menu)) {
        if (QWidget* window = qt::MainWidget()) bar->setParent(window);
    }
    qt::RelayoutMainWindow();
}

void DrawMenuBar() {
    if (QMenuBar* bar = qt::MenuBarWidget(qt::TheWindow().bar)) bar->update();
}

bool HasMenuBar() { return qt::TheWindow().bar != nullptr; }

void SetWindowProcedure(WindowProcedure procedure) { qt::TheWindow().procedure = procedure; }

}  // namespace qm::platform
