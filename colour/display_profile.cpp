/*
 * Reads a root window property over Qt's own X11 connection in two round trips, atom then value,
 * and gives empty bytes when a step fails or XCB is not built in.
 */
#include "colour/display_profile.h"

#include <QGuiApplication>

#if defined(BORDALYS_WITH_XCB)
#include <QtGui/qguiapplication_platform.h>
#include <cstdlib>
#include <xcb/xcb.h>
#endif

namespace bordalys {

QByteArray systemDisplayProfile() {
#if defined(BORDALYS_WITH_XCB)
    const auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    xcb_connection_t* c = x11 ? x11->connection() : nullptr;
    if (!c)
        return {};
    constexpr char kAtom[] = "_ICC_PROFILE";
    // The 1 means look up without creating: a name unknown to the server gives XCB_ATOM_NONE.
    xcb_intern_atom_reply_t* atom =
        xcb_intern_atom_reply(c, xcb_intern_atom(c, 1, sizeof kAtom - 1, kAtom), nullptr);
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
    if (!atom || atom->atom == XCB_ATOM_NONE || !screen) {
        std::free(atom);
        return {};
    }
    // A profile is a few kilobytes; the request counts in 32-bit words.
    constexpr uint32_t kMaxWords = (uint32_t(16) << 20) / 4;
    xcb_get_property_reply_t* reply = xcb_get_property_reply(
        c, xcb_get_property(c, 0, screen->root, atom->atom, XCB_ATOM_CARDINAL, 0, kMaxWords), nullptr);
    std::free(atom);
    QByteArray icc;
    // A missing property has format 0, and one longer than 4,194,304 words (16 MiB) leaves
    // bytes_after above zero: both give empty, never a truncated profile.
    if (reply && reply->format == 8 && reply->bytes_after == 0)
        icc = QByteArray(static_cast<const char*>(xcb_get_property_value(reply)),
                         xcb_get_property_value_length(reply));
    std::free(reply);
    return icc;
#else
    return {};
#endif
}

} // namespace bordalys
