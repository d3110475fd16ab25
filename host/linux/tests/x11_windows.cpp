// SPDX-License-Identifier: GPL-3.0-or-later
#include "x11_windows.h"

#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>

// Finds a process's viewable window among the direct children of the X root window, and asks a
// window to close by sending it a client message. The constructor opens the connection and records
// the root of the default screen, which the search starts from. Each lookup sends a request and
// blocks for its reply, which the caller must release with free. After a failed connection
// connection_ stays null, so connected() has to be checked before the search or the close request
// is used.
X11Windows::X11Windows() {
  int screenNumber = 0;
  xcb_connection_t* connection = xcb_connect(nullptr, &screenNumber);
  if (xcb_connection_has_error(connection)) {
    // xcb_connect returns an object even when it fails, and that object has to be released too.
    xcb_disconnect(connection);
    return;
  }
  connection_ = connection;
  xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(connection_));
  // The number counts from zero: a display of ":0.1" gives 1, so the iterator advances once.
  for (int i = 0; i < screenNumber; ++i)
    xcb_screen_next(&screens);
  root_ = screens.data->root;
}

X11Windows::~X11Windows() {
  if (connection_)
    xcb_disconnect(connection_);
}

quint32 X11Windows::atom(const char* name) {
  // The 0 for only_if_exists makes the server create an unknown name, so 0 comes back only when
  // the request fails.
  xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(
      connection_, xcb_intern_atom(connection_, 0, uint16_t(std::strlen(name)), name), nullptr);
  const quint32 result = reply ? reply->atom : 0;
  std::free(reply);
  return result;
}

std::optional<X11Window> X11Windows::mappedWindowOf(qint64 pid) {
  const quint32 pidAtom = atom("_NET_WM_PID");
  const quint32 nameAtom = atom("_NET_WM_NAME");
  const quint32 utf8Atom = atom("UTF8_STRING");
  std::optional<X11Window> found;

  xcb_query_tree_reply_t* tree =
      xcb_query_tree_reply(connection_, xcb_query_tree(connection_, root_), nullptr);
  if (!tree)
    return found;
  const xcb_window_t* children = xcb_query_tree_children(tree);
  for (int i = 0; i < xcb_query_tree_children_length(tree) && !found; ++i) {
    const xcb_window_t window = children[i];
    xcb_get_property_reply_t* pidReply = xcb_get_property_reply(
        connection_,
        xcb_get_property(connection_, 0, window, pidAtom, XCB_ATOM_CARDINAL, 0, 1), nullptr);
    // The length is in bytes, so 4 means one 32-bit value; a window without the property has
    // length 0 and is never dereferenced.
    const bool ours = pidReply && xcb_get_property_value_length(pidReply) == 4 &&
                      *static_cast<const quint32*>(xcb_get_property_value(pidReply)) == pid;
    std::free(pidReply);
    if (!ours)
      continue;

    xcb_get_window_attributes_reply_t* attributes = xcb_get_window_attributes_reply(
        connection_, xcb_get_window_attributes(connection_, window), nullptr);
    const bool mapped = attributes && attributes->map_state == XCB_MAP_STATE_VIEWABLE;
    std::free(attributes);
    if (!mapped)
      continue;

    X11Window result{window, {}, true, {}};
    // The limit of 1024 counts 32-bit units, so up to 4096 bytes of title are fetched.
    xcb_get_property_reply_t* name = xcb_get_property_reply(
        connection_, xcb_get_property(connection_, 0, window, nameAtom, utf8Atom, 0, 1024),
        nullptr);
    if (name)
      result.title = QString::fromUtf8(static_cast<const char*>(xcb_get_property_value(name)),
                                       xcb_get_property_value_length(name));
    std::free(name);
    xcb_get_geometry_reply_t* geometry =
        xcb_get_geometry_reply(connection_, xcb_get_geometry(connection_, window), nullptr);
    if (geometry)
      result.size = QSize(geometry->width, geometry->height);
    std::free(geometry);
    found = result;
  }
  std::free(tree);
  return found;
}

void X11Windows::close(quint32 window) {
  xcb_client_message_event_t event{};
  event.response_type = XCB_CLIENT_MESSAGE;
  // Format 32 has the data read as 32-bit words, matching data32 below.
  event.format = 32;
  event.window = window;
  event.type = atom("WM_PROTOCOLS");
  event.data.data32[0] = atom("WM_DELETE_WINDOW");
  event.data.data32[1] = XCB_CURRENT_TIME;
  // With an empty event mask the server delivers the event to the client that created the window.
  xcb_send_event(connection_, 0, window, XCB_EVENT_MASK_NO_EVENT,
                 reinterpret_cast<const char*>(&event));
  // Requests are buffered and nothing here waits for a reply, so the flush is what sends the
  // event.
  xcb_flush(connection_);
}
