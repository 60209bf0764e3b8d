#include "pm/qt/display_loss.h"

#include <QAbstractEventDispatcher>
#include <QGuiApplication>
#include <atomic>
#include <glib.h>
#include <xcb/xcb.h>

namespace pm::qt {
namespace {

std::atomic<bool> s_lost{false};
xcb_connection_t* s_connection = nullptr;
std::function<void()> s_onLost;
bool s_reported = false;

bool connectionBroken() {
    if (!s_lost.load() && s_connection != nullptr && xcb_connection_has_error(s_connection) != 0) {
        s_lost.store(true);
    }
    return s_lost.load();
}

gboolean watchPrepare(GSource*, gint* timeout) {
    *timeout = -1; // no reason to wake by itself: a break wakes Qt's dispatcher
    return connectionBroken() ? TRUE : FALSE;
}

gboolean watchCheck(GSource*) {
    return connectionBroken() ? TRUE : FALSE;
}

gboolean watchDispatch(GSource*, GSourceFunc, gpointer) {
    if (!s_reported) {
        s_reported = true;
        if (s_onLost) {
            s_onLost();
        }
    }
    // Stays: while it is ready, no source of Qt's is dispatched.
    return G_SOURCE_CONTINUE;
}

GSourceFuncs s_watchFuncs = {watchPrepare, watchCheck, watchDispatch, nullptr, nullptr, nullptr};

} // namespace

void watchDisplayConnection(std::function<void()> onLost) {
    auto* x11 =
        qApp != nullptr ? qApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    const QAbstractEventDispatcher* dispatcher = QCoreApplication::eventDispatcher();
    if (x11 == nullptr || x11->connection() == nullptr || dispatcher == nullptr ||
        !dispatcher->inherits("QEventDispatcherGlib")) {
        return;
    }
    s_connection = x11->connection();
    s_onLost = std::move(onLost);
    // Qt's dispatcher on the GUI thread runs glib's default context.
    GSource* watch = g_source_new(&s_watchFuncs, sizeof(GSource));
    g_source_set_priority(watch, G_PRIORITY_HIGH);
    g_source_attach(watch, g_main_context_default());
    g_source_unref(watch); // the context keeps it
}

bool displayLost() {
    return connectionBroken();
}

} // namespace pm::qt
