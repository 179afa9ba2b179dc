// system_text.cpp: the system's reasons for a failure, in Portuguese.
#include "engine/text/system_text.h"

#include <cerrno>
#include <cstring>

namespace engine {

// Maps an errno value to a fixed Portuguese phrase. A code the switch does not list falls through
// to a numbered text built at the end, so every input, zero and negative codes included, gets a
// non-empty string.
std::string system_error_text(int code)
{
    // The codes that opening, reading, writing, syncing and renaming files give.
    switch (code) {
    case ENOENT:
        return "arquivo ou pasta inexistente";
    case EACCES:
    // EPERM shares the EACCES wording, so a caller cannot tell the two apart from the text alone.
    case EPERM:
        return "permissão negada";
    case EISDIR:
        return "é uma pasta";
    case ENOTDIR:
        return "parte do caminho não é uma pasta";
    case ENOSPC:
        return "sem espaço no dispositivo";
    case EDQUOT:
        return "cota de disco esgotada";
    case EFBIG:
        return "arquivo grande demais";
    case EROFS:
        return "sistema de arquivos somente leitura";
    case EIO:
        return "erro de entrada e saída";
    case EBADF:
        return "descritor de arquivo inválido (a saída está fechada?)";
    case EPIPE:
        return "o leitor do pipe foi fechado";
    case ENAMETOOLONG:
        return "nome de arquivo longo demais";
    case ELOOP:
        return "links simbólicos demais no caminho";
    case EMFILE:
        return "arquivos abertos demais neste processo";
    case ENFILE:
        return "arquivos abertos demais no sistema";
    case ENOMEM:
        return "memória insuficiente";
    case ETXTBSY:
        return "arquivo de programa em uso";
    case EBUSY:
        return "dispositivo ou recurso ocupado";
    case EEXIST:
        return "o arquivo já existe";
    case EXDEV:
        return "os dois nomes estão em sistemas de arquivos diferentes";
    case ENXIO:
        return "dispositivo ou endereço inexistente";
    case ENODEV:
        return "dispositivo inexistente";
    case EINVAL:
        return "argumento inválido";
    // Case labels must be distinct values; adding EWOULDBLOCK here would not compile on Linux,
    // where it equals EAGAIN.
    case EAGAIN:
        return "recurso temporariamente indisponível";
    case EINTR:
        return "chamada do sistema interrompida";
    case ENOTEMPTY:
        return "pasta não vazia";
    case EMLINK:
        return "links demais";
    case ESTALE:
        return "arquivo de rede obsoleto";
    case EOPNOTSUPP:
        return "operação não suportada";
    case ESPIPE:
        return "não é possível posicionar neste arquivo";
    case ETIMEDOUT:
        return "tempo esgotado";
    case ECONNRESET:
        return "conexão fechada pelo outro lado";
    case ENOTCONN:
        return "não conectado";
    // Unlisted codes break out instead of returning, which reaches the numbered form below.
    default:
        break;
    }
#ifdef __GLIBC__
    // strerrorname_np gives the symbolic name, or null for a code glibc does not know; the null
    // case is handled in the return.
    const char* symbol = ::strerrorname_np(code);
#else
    const char* symbol = nullptr; // the C library of the web build names no codes
#endif
    // Code 37 on glibc gives "erro do sistema 37 (ENOLCK)". Without a symbol it gives just "erro
    // do sistema 37", with no empty parentheses.
    return "erro do sistema " + std::to_string(code) + (symbol ? std::string(" (") + symbol + ")" : std::string());
}

} // namespace engine
