/*
 * Drives an X server through its XTest extension so that input looks real. The constructor opens
 * the display, checks that XTest is there and makes a hidden 1×1 window that listens for property
 * changes. The pointer, button and key methods each send a fake event, and most of them flush it
 * at once. HoraDelServidor reads the server's clock by changing a property on that window and
 * reading the time stamp on the notice that comes back.
 */
#include "tests/support/entrada_x.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>

#include <cstdlib>
#include <stdexcept>

namespace zvtest {

EntradaX::EntradaX(const std::string& display) {
    const char* nombre = display.empty() ? std::getenv("DISPLAY") : display.c_str();
    display_ = XOpenDisplay(nombre);
    if (!display_) throw std::runtime_error(std::string("no X display ") + (nombre ? nombre : "(none)"));
    int evento = 0, error = 0, mayor = 0, menor = 0;
    if (!XTestQueryExtension(display_, &evento, &error, &mayor, &menor)) {
        // The destructor does not run when the constructor throws, so the display is closed here.
        XCloseDisplay(display_);
        throw std::runtime_error("the X server has no XTest extension");
    }
    // The window is never mapped, so it can get no input. It only carries the ZV_HORA property for
    // HoraDelServidor.
    reloj_ = XCreateSimpleWindow(display_, DefaultRootWindow(display_), 0, 0, 1, 1, 0, 0, 0);
    XSelectInput(display_, reloj_, PropertyChangeMask);
}

EntradaX::~EntradaX() {
    XDestroyWindow(display_, reloj_);
    XCloseDisplay(display_);
}

void EntradaX::Mueve(int x, int y) {
    // A screen of -1 puts the pointer on the screen it is on now.
    XTestFakeMotionEvent(display_, -1, x, y, 0);
    XFlush(display_);
}

void EntradaX::Pulsa(int boton, unsigned long retraso) {
    XTestFakeButtonEvent(display_, static_cast<unsigned>(boton), True, retraso);
    XFlush(display_);
}

void EntradaX::Suelta(int boton, unsigned long retraso) {
    XTestFakeButtonEvent(display_, static_cast<unsigned>(boton), False, retraso);
    XFlush(display_);
}

void EntradaX::Clic(int x, int y, int boton) {
    Mueve(x, y);
    Pulsa(boton);
    Suelta(boton);
}

void EntradaX::Tecla(const std::string& nombre) {
    const KeySym simbolo = XStringToKeysym(nombre.c_str());
    // Keycode 0 means the server's keyboard map has no key for the symbol. Both that case and an
    // unknown name throw.
    const KeyCode codigo = simbolo == NoSymbol ? 0 : XKeysymToKeycode(display_, simbolo);
    if (!codigo) throw std::runtime_error("no key for " + nombre);
    // No flush here. Teclea flushes once, after the last character.
    XTestFakeKeyEvent(display_, codigo, True, 0);
    XTestFakeKeyEvent(display_, codigo, False, 0);
}

void EntradaX::Teclea(const std::string& texto) {
    // A space has no one-character keysym name, so it is sent as "space". Other characters are
    // used as their own names, such as "a" or "5".
    for (char c : texto) Tecla(c == ' ' ? "space" : std::string(1, c));
    XFlush(display_);
}

unsigned long EntradaX::HoraDelServidor() {
    // A change of a property is stamped with the server's time as it makes it.
    const Atom atomo = XInternAtom(display_, "ZV_HORA", False);
    // Appending zero bytes leaves the value unchanged, but it still produces a PropertyNotify that
    // carries the server's time.
    XChangeProperty(display_, reloj_, atomo, XA_STRING, 8, PropModeAppend, nullptr, 0);
    XEvent evento;
    // This blocks until the notice for this window arrives, and it sends the pending request
    // first.
    XWindowEvent(display_, reloj_, PropertyChangeMask, &evento);
    return evento.xproperty.time;
}

void EntradaX::Sincroniza() { XSync(display_, False); }

}  // namespace zvtest
