#pragma once

// The routines one subsystem offers the others, other than forms (the form
// registry shows those) and the libraries every editor links directly (the
// e-invoice writer and reader, the document printers).
//
// A service is declared once, in core, with its name and signature:
//
//     inline Servizio<bool(std::int32_t)> SERVIZIO_ESEMPIO{"SERVIZIO_ESEMPIO"};
//
// the folder that provides it installs it from its REGISTRA_FORMS_<folder>(), and
// a caller calls it like a function, without linking the provider:
//
//     SERVIZIO_ESEMPIO.registra([](std::int32_t id) { ... });   // the provider
//     if (SERVIZIO_ESEMPIO(id)) ...                               // a caller
//
// Calling a service nobody installed is a fault of the program's assembly, not
// of the data: it throws ServizioMancante, naming the service.

#include <functional>
#include <stdexcept>
#include <string>
#include <utility>

class ServizioMancante : public std::logic_error {
public:
    explicit ServizioMancante(const char* nome)
        : std::logic_error(std::string("service not installed: ") + nome)
    {
    }
};

template <class Firma>
class Servizio;

template <class R, class... A>
class Servizio<R(A...)> {
public:
    explicit Servizio(const char* nome)
        : m_nome(nome)
    {
    }
    Servizio(const Servizio&) = delete;
    Servizio& operator=(const Servizio&) = delete;

    // Installs (or replaces) the routine; an empty one removes it.
    void registra(std::function<R(A...)> routine) { m_routine = std::move(routine); }
    bool installato() const { return static_cast<bool>(m_routine); }
    const char* nome() const { return m_nome; }

    R operator()(A... argomenti) const
    {
        if (!m_routine)
            throw ServizioMancante(m_nome);
        return m_routine(std::forward<A>(argomenti)...);
    }

private:
    const char* m_nome;
    std::function<R(A...)> m_routine;
};
