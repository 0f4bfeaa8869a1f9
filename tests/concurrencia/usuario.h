#pragma once
// Another user of the database: tests/concurrencia/usuario.cpp run as a
// process of its own, with pipes to hold it where it waits for its turn.
#include <sys/types.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace zvconcurrencia {

class Usuario {
public:
    // Starts the program with these arguments and environment entries,
    // in `carpeta` (its error log goes there, its standard error too).
    Usuario(const std::vector<std::string>& argumentos, const std::map<std::string, std::string>& entorno,
            const std::filesystem::path& carpeta);
    ~Usuario();  // kills it when it still runs
    Usuario(const Usuario&) = delete;
    Usuario& operator=(const Usuario&) = delete;

    // True once the program said it waits for its turn; false when it ended
    // first or said nothing within the bound (a hung program).
    bool EsperaSuTurno();
    // Lets the program go on.
    void DaleSuTurno();
    // Its exit code once it has ended (-1 when it did not end within the
    // bound and was killed).
    int Fin();
    // What it wrote on standard error (its messages).
    std::string Mensajes() const;

private:
    bool LeeLinea(std::string& linea);
    pid_t pid_ = -1;
    int entrada_ = -1;  // its standard input
    int salida_ = -1;   // its standard output
    std::string leido_;
    bool cerrada_ = false;  // its standard output reached its end
    std::filesystem::path errores_;
};

}  // namespace zvconcurrencia
