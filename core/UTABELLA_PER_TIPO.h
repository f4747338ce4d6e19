#pragma once

// A table indexed by document kind: entry `primo` is the first one, and a kind
// outside the table is refused with std::out_of_range rather than read from the
// wrong place.

#include <QString>

#include <array>
#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>

template <typename T, std::int32_t primo, std::size_t n>
class TabellaPerTipo {
public:
    constexpr TabellaPerTipo() = default;
    constexpr explicit TabellaPerTipo(const std::array<T, n>& voci) : voci_(voci) {}

    static constexpr std::int32_t PRIMO = primo;
    static constexpr std::int32_t ULTIMO = primo + static_cast<std::int32_t>(n) - 1;

    static constexpr bool contiene(std::int32_t tipo) { return tipo >= PRIMO && tipo <= ULTIMO; }

    const T& operator[](std::int32_t tipo) const { return voci_[posizione(tipo)]; }
    T& operator[](std::int32_t tipo) { return voci_[posizione(tipo)]; }

    auto begin() const { return voci_.begin(); }
    auto end() const { return voci_.end(); }
    const std::array<T, n>& voci() const { return voci_; }

    bool operator==(const TabellaPerTipo&) const = default;

private:
    static std::size_t posizione(std::int32_t tipo)
    {
        if (!contiene(tipo))
            throw std::out_of_range("document kind " + std::to_string(tipo) + " outside the table "
                                    + std::to_string(PRIMO) + ".." + std::to_string(ULTIMO));
        return static_cast<std::size_t>(tipo - PRIMO);
    }

    std::array<T, n> voci_{};
};
