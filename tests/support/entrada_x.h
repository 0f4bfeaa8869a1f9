#pragma once
// Real input through an X server's test extension (XTest), as xdotool
// sends it: the server makes the events itself, delivers them to whatever
// window lies under the pointer or holds the focus at that moment, and
// stamps them with its own clock. A press may be held back by the server
// for a number of milliseconds of that clock, so two presses can be made
// exactly so far apart whatever the test program is doing in between.
#include <string>

struct _XDisplay;

namespace zvtest {

class EntradaX {
public:
    // Connects to the display (the DISPLAY of the environment when empty);
    // throws when it cannot, or when the server has no XTest.
    explicit EntradaX(const std::string& display = {});
    ~EntradaX();
    EntradaX(const EntradaX&) = delete;
    EntradaX& operator=(const EntradaX&) = delete;

    // The pointer to (x, y) of the root window.
    void Mueve(int x, int y);
    // Press and release of a mouse button; the server makes the event
    // `retraso` ms of its clock after it reads the request.
    void Pulsa(int boton = 1, unsigned long retraso = 0);
    void Suelta(int boton = 1, unsigned long retraso = 0);
    // Press and release at (x, y) of the root window.
    void Clic(int x, int y, int boton = 1);
    // Each character of `texto` as a press and release of its key (the
    // characters of the server's keyboard map without modifiers: digits,
    // lower-case letters, the space).
    void Teclea(const std::string& texto);
    // The server's clock now, in the unit of the events' time stamps (ms).
    unsigned long HoraDelServidor();
    // Returns once the server has read every request sent so far.
    void Sincroniza();

private:
    void Tecla(const std::string& nombre);

    _XDisplay* display_ = nullptr;
    unsigned long reloj_ = 0;  // an unmapped window whose property changes tell the server's time
};

}  // namespace zvtest
