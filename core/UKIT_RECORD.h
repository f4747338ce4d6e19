#pragma once

// Which field of a form edits which member of its record, said once:
//
//     LegameRecord<REC_TABELLA> legame;
//     legame.testo(ECODICE, &REC_TABELLA::STR200)
//           .parte(EPROVINCIA, &REC_TABELLA::STR240, 1, 2)
//           .numero(EALIQUOTA, &REC_TABELLA::REALE, 2)
//           .data(EDATA, [](REC_TABELLA& t) -> auto& { return t.DATE[0]; })
//           .spunta(CATTIVO, &REC_TABELLA::CHIRIF);
//     legame.mostra(TABELLA_LETTA);      // the fields show the record
//     legame.compila(TABELLA_LETTA);     // the record takes the fields
//
// A member is named by a pointer to member or by a function returning a
// reference to it (an element of an array member). Members no field edits keep
// their value. Texts are shown trimmed and stored as typed: blank filling and
// Windows-1252 belong to the record layer; a text field takes the capacity of
// its member (or of its part of the member) as its longest text, unless it was
// given a shorter one, so nothing typed is ever cut.

#include "core/UGLOBALI_NUMERI.h"
#include "platform/files/ShortString.h"
#include "platform/ui/DateEdit.h"
#include "platform/ui/MemoEdit.h"
#include "platform/ui/NumberEdit.h"
#include "platform/ui/RadioGroup.h"
#include "platform/ui/TextEdit.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>

#include <algorithm>

#include <cstdint>
#include <functional>
#include <type_traits>
#include <utility>
#include <vector>

template <class R>
class LegameRecord {
public:
    // A one-line field (ui::TextEdit) or a note (ui::MemoEdit); `massimo`, when
    // given, is a longest text below the member's capacity.
    template <class Campo, class M>
    LegameRecord& testo(Campo* campo, M membro, int massimo = 0)
    {
        const std::size_t capacita = LegameRecord::capacita<M>();
        limita(campo, massimo > 0 && static_cast<std::size_t>(massimo) < capacita ? static_cast<std::size_t>(massimo)
                                                                                  : capacita);
        return lega([=](const R& r) { campo->setText(std::invoke(membro, modificabile(r)).text().trimmed()); },
                    [=](R& r) { std::invoke(membro, r).setText(campo->text()); });
    }

    // The characters `inizio` (from 1) to `inizio + lunghezza - 1` of a text member
    // that packs several data: shown trimmed, stored blank-filled to `lunghezza`
    // in their place, the member filled with blanks around them.
    template <class M>
    LegameRecord& parte(ui::TextEdit* campo, M membro, int inizio, int lunghezza)
    {
        Q_ASSERT(inizio >= 1 && inizio - 1 + lunghezza <= static_cast<int>(capacita<M>()));
        limita(campo, static_cast<std::size_t>(lunghezza));
        return lega(
            [=](const R& r) {
                campo->setText(std::invoke(membro, modificabile(r)).text().mid(inizio - 1, lunghezza).trimmed());
            },
            [=](R& r) {
                auto& testo = std::invoke(membro, r);
                QString intero = testo.text().leftJustified(static_cast<qsizetype>(capacita<M>()), QLatin1Char(' '));
                intero.replace(inizio - 1, lunghezza, campo->text().leftJustified(lunghezza, QLatin1Char(' '), true));
                testo.setText(intero);
            });
    }

    // What a number field shows for a value not above 0.
    enum class NonPositivo { Mostrato, Vuoto };

    // How a number is shown: always with its decimals ("22,00"), or rounded to
    // them and with only those the value needs ("22", "12,4").
    enum class Decimali { Fissi, Automatici };

    // A real number with that many decimals (rounded half away from zero).
    template <class M>
    LegameRecord& numero(ui::NumberEdit* campo, M membro, int decimali, NonPositivo nonPositivo)
    {
        return numero(campo, membro, decimali, Decimali::Fissi, nonPositivo);
    }

    template <class M>
    LegameRecord& numero(ui::NumberEdit* campo, M membro, int decimali, Decimali mostrati = Decimali::Fissi,
                         NonPositivo nonPositivo = NonPositivo::Mostrato)
    {
        return lega(
            [=](const R& r) {
                const double x = std::invoke(membro, modificabile(r));
                if (x <= 0 && nonPositivo == NonPositivo::Vuoto)
                    campo->clear();
                else
                    campo->setText(mostrati == Decimali::Fissi
                                       ? numeri::FORMATTA_NUMERO(0, decimali, x)
                                       : numeri::FORMATTA_NUMERO(0, 0, numeri::ARROTONDA(x, decimali)));
            },
            [=](R& r) { std::invoke(membro, r) = numeri::TESTO_A_REALE(campo->plainText(), decimali); });
    }

    // An integer in a number field or a box of digits.
    template <class Campo, class M>
    LegameRecord& intero(Campo* campo, M membro, NonPositivo nonPositivo = NonPositivo::Mostrato)
    {
        return lega(
            [=](const R& r) {
                const auto x = std::invoke(membro, modificabile(r));
                if (x <= 0 && nonPositivo == NonPositivo::Vuoto)
                    campo->clear();
                else
                    campo->setText(QString::number(x));
            },
            [=](R& r) { std::invoke(membro, r) = numeri::TESTO_A_INTERO(testoNumero(campo)); });
    }

    // A date as a day count; a field without a valid date stores 0 (no date).
    template <class M>
    LegameRecord& data(ui::DateEdit* campo, M membro)
    {
        return lega(
            [=](const R& r) {
                const double giorni = std::invoke(membro, modificabile(r));
                if (giorni > 0)
                    campo->setDayCount(giorni);
                else
                    campo->clear();
            },
            [=](R& r) { std::invoke(membro, r) = campo->dayCount().value_or(0); });
    }

    // Ticked when the member is 1; stores 1 or 0.
    template <class M>
    LegameRecord& spunta(QCheckBox* campo, M membro)
    {
        return lega([=](const R& r) { campo->setChecked(std::invoke(membro, modificabile(r)) == 1); },
                    [=](R& r) { std::invoke(membro, r) = campo->isChecked() ? 1 : 0; });
    }

    // The option whose index plus `primo` is the member's value.
    template <class M>
    LegameRecord& scelta(ui::RadioGroup* campo, M membro, int primo = 0)
    {
        return lega([=](const R& r) { campo->setItemIndex(static_cast<int>(std::invoke(membro, modificabile(r))) - primo); },
                    [=](R& r) { std::invoke(membro, r) = campo->itemIndex() + primo; });
    }

    // The option whose letter in `lettere` is the member's text (one character);
    // a text that is no option's letter leaves the choice as it is. Stores the
    // chosen option's letter, nothing when none is chosen.
    template <class M>
    LegameRecord& lettera(ui::RadioGroup* campo, M membro, const QString& lettere)
    {
        return lega(
            [=](const R& r) {
                const QString t = std::invoke(membro, modificabile(r)).text().trimmed();
                const int i = t.size() == 1 ? static_cast<int>(lettere.indexOf(t[0])) : -1;
                if (i >= 0)
                    campo->setItemIndex(i);
            },
            [=](R& r) {
                const int i = campo->itemIndex();
                std::invoke(membro, r).setText(i >= 0 && i < lettere.size() ? QString(lettere[i]) : QString());
            });
    }

    // The list entry whose index plus `primo` is the member's value.
    template <class M>
    LegameRecord& voce(QComboBox* campo, M membro, int primo = 0)
    {
        return lega(
            [=](const R& r) { campo->setCurrentIndex(static_cast<int>(std::invoke(membro, modificabile(r))) - primo); },
            [=](R& r) { std::invoke(membro, r) = campo->currentIndex() + primo; });
    }

    // The text of an editable list: the member trimmed, the text as typed (at most
    // the member's capacity).
    template <class M>
    LegameRecord& testoVoce(QComboBox* campo, M membro)
    {
        campo->lineEdit()->setMaxLength(std::min(campo->lineEdit()->maxLength(), static_cast<int>(capacita<M>())));
        return lega([=](const R& r) { campo->setCurrentText(std::invoke(membro, modificabile(r)).text().trimmed()); },
                    [=](R& r) { std::invoke(membro, r).setText(campo->currentText()); });
    }

    // The text of an editable list kept in two text members: followed by blanks,
    // cut into the first member's capacity and the next characters up to the
    // second's; shown joined again (the first member blank-filled, the end trimmed).
    template <class M1, class M2>
    LegameRecord& testoVoceInDue(QComboBox* campo, M1 primo, M2 secondo)
    {
        constexpr auto lunghezza1 = static_cast<qsizetype>(capacita<M1>());
        constexpr auto lunghezza2 = static_cast<qsizetype>(capacita<M2>());
        campo->lineEdit()->setMaxLength(std::min(campo->lineEdit()->maxLength(), static_cast<int>(lunghezza1 + lunghezza2)));
        return lega(
            [=](const R& r) {
                QString testo = std::invoke(primo, modificabile(r)).text().leftJustified(lunghezza1, QLatin1Char(' '), true)
                                + std::invoke(secondo, modificabile(r)).text();
                while (!testo.isEmpty() && testo.back().isSpace())
                    testo.chop(1);
                campo->setCurrentText(testo);
            },
            [=](R& r) {
                const QString testo = campo->currentText().leftJustified(lunghezza1 + lunghezza2, QLatin1Char(' '), true);
                std::invoke(primo, r).setText(testo.left(lunghezza1));
                std::invoke(secondo, r).setText(testo.mid(lunghezza1, lunghezza2));
            });
    }

    void mostra(const R& record) const
    {
        for (const Legame& l : m_legami)
            l.mostra(record);
    }

    void compila(R& record) const
    {
        for (const Legame& l : m_legami)
            l.compila(record);
    }

private:
    struct Legame {
        std::function<void(const R&)> mostra;
        std::function<void(R&)> compila;
    };

    static QString testoNumero(const ui::NumberEdit* campo) { return campo->plainText(); }
    static QString testoNumero(const ui::TextEdit* campo) { return campo->text(); }

    // Reading through an accessor that returns a reference needs a non-const record.
    static R& modificabile(const R& r) { return const_cast<R&>(r); }

    template <class M>
    static constexpr std::size_t capacita()
    {
        return std::remove_reference_t<decltype(std::invoke(std::declval<M>(), std::declval<R&>()))>::capacity;
    }

    // A field given a shorter longest text than the member's keeps it.
    template <class Campo>
    static void limita(Campo* campo, std::size_t capacita)
    {
        campo->setMaxLength(std::min(campo->maxLength(), static_cast<int>(capacita)));
    }

    LegameRecord& lega(std::function<void(const R&)> mostra, std::function<void(R&)> compila)
    {
        m_legami.push_back({std::move(mostra), std::move(compila)});
        return *this;
    }

    std::vector<Legame> m_legami;
};
