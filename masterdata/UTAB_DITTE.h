#pragma once

// The party editor: a new customer or supplier (DITTA_IN_MODIFICA.ID 0), or the
// party of DITTA_IN_MODIFICA with his legal seat in SEDE, on four pages:
// "Tipologie", "Sede Legale", "Sedi Operative" and "Conferma". The files it
// writes, the checks of its fields and its summary are masterdata/UKIT_DITTE.h.
//
// - Untouched (shown, prepared for a new party, after a save) it refuses every
//   change of page, checks no field and saves nothing, until a key is typed into
//   a field of the first three pages, a type or a VAT chargeability is clicked,
//   or a next-page button is used. A party to modify is shown touched.
// - Leaving page 1 for a later page checks it (VERIFICA_TIPOLOGIE), leaving
//   page 2 likewise (VERIFICA_SEDE_LEGALE); a failed check keeps the page. The
//   previous-page buttons check nothing. A check builds the party's index record
//   in NUOVA_DITTA and his legal seat in SEDE from the fields; its first failure
//   shows its message and takes the focus, later ones stay silent but for the
//   checks of single fields, which always speak, and the two warnings (an IBAN
//   that fails its check, a VAT number another party has), which fail nothing.
// - Page 3 edits the operating seats in TEMP/"DITTE.SOP" by their number, its
//   position: each write runs both page checks first and copies the legal seat
//   into the seat; page 4 shows the summary.
// - CONFERMA runs both checks again, and only when they pass saves the party as
//   one unit of work (SALVA_DITTA); a fiscal code another party took meanwhile
//   writes nothing. Then a modification closes the form, and a new party leaves
//   it ready for the next one. "Abbandona" closes it without saving.
//
// Other forms show it with DITTA_IN_MODIFICA (and SEDE) set and read the party
// back from its files by id once it closes. It never reads DA_MENU.

#include "core/UGLOBALI_DITTE.h"
#include "core/UKIT_FORM.h"
#include "core/UKIT_RECORD.h"
#include "platform/ui/Form.h"

#include <functional>

class QCheckBox;
class QComboBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;
namespace ui {
class MemoEdit;
class NumberEdit;
class PageControl;
class RadioGroup;
class TextEdit;
} // namespace ui

class TFTAB_DITTE : public ui::Form {
public:
    TFTAB_DITTE();

    ui::PageControl* PageControl1;
    QWidget* TabSheet1;
    QWidget* TabSheet2;
    QWidget* TabSheet3;
    QWidget* TabSheet4;

    // Page 1 "Tipologie"
    ui::RadioGroup* AREASO;
    ui::RadioGroup* TIPOSO;
    QComboBox* CHIAGE;
    ui::TextEdit* TPAGAM;
    QPushButton* BTIPPAG;
    QPushButton* BNTIPPAG;
    ui::TextEdit* DTPAGAM;
    ui::TextEdit* COIBAN;
    ui::TextEdit* NUMBIC;
    QCheckBox* FORNIT;
    ui::TextEdit* GPAGFO;
    QCheckBox* CLIENT;
    ui::TextEdit* GPAGCL;
    ui::TextEdit* LISEAN;
    QPushButton* BLISEAN;
    QPushButton* BNLISEAN;
    ui::NumberEdit* SCONTB;
    ui::NumberEdit* SCONTA;
    ui::NumberEdit* SCONTE;
    ui::MemoEdit* ANNOTA;
    ui::RadioGroup* ESIIVA;
    QPushButton* BDAPAG1A2;
    QCheckBox* INTER2;
    QPushButton* BINFO;

    // Page 2 "Sede Legale"
    ui::TextEdit* IDPIVA;
    ui::TextEdit* PARIVA;
    ui::TextEdit* RAGSOC;
    ui::TextEdit* DENOM2;
    ui::TextEdit* CODFIS;
    ui::TextEdit* COGNPF;
    ui::TextEdit* NOMEPF;
    ui::TextEdit* INDIRI;
    ui::TextEdit* NUMCIV;
    ui::TextEdit* CODPST;
    ui::TextEdit* LOCALI;
    ui::TextEdit* PROVIN;
    ui::TextEdit* NAZION;
    ui::TextEdit* TELEFO;
    ui::TextEdit* FAXNUM;
    ui::TextEdit* CELLUL;
    ui::TextEdit* E_MAIL;
    ui::TextEdit* WEBIND;
    ui::TextEdit* P_E_C_;
    ui::TextEdit* PERPDC;
    ui::TextEdit* CODELE;
    QPushButton* BINFO1;
    QPushButton* DAPAG2APAG1;
    QPushButton* DAPAG2APAG3;

    // Page 3 "Sedi Operative"
    ui::TextEdit* NDETT;
    ui::TextEdit* ORAGSOC;
    ui::TextEdit* ODENOM2;
    ui::TextEdit* OINDIRI;
    ui::TextEdit* ONUMCIV;
    ui::TextEdit* OCODPST;
    ui::TextEdit* OLOCALI;
    ui::TextEdit* OPROVIN;
    ui::TextEdit* ONAZION;
    ui::TextEdit* OTELEFO;
    ui::TextEdit* OFAXNUM;
    ui::TextEdit* OCELLUL;
    ui::TextEdit* OPERPDC;
    ui::TextEdit* OE_MAIL;
    ui::MemoEdit* OANNOTA;
    QCheckBox* INTER1;
    QPushButton* BCONFdett;
    QPushButton* DAPAG3APAG4;
    QPushButton* BSEDI;
    QPushButton* BCADE;
    QPushButton* BCOPIA;
    QPushButton* BSVUOTA;
    QPushButton* SpeedButton1;
    QPushButton* BINFO2;

    // Page 4 "Conferma"
    QPlainTextEdit* RLEGALE;
    QPlainTextEdit* ROPERATIVE;
    QPushButton* BCONF;
    QPushButton* BABBAN;
    QPushButton* BDAPAG4APAG3;

    void PREPARA_MODULO_DITTA();
    bool VERIFICA_TIPOLOGIE();
    bool VERIFICA_SEDE_LEGALE();
    // The summary of page 4, after both page checks; true when they passed.
    bool MOSTRA_RIEPILOGO();
    void BCONFClick();

    void PULISCI_SEDE_OPERATIVA();
    void NDETTExit();
    void BSEDIClick();
    void BCONFdettClick();
    void BCADEClick();
    void BCOPIAClick();

protected:
    void FormShow() override;

private:
    // The field checks: each puts its field into the records and says whether it passed.
    bool CERCA_MODALITA_PAGAMENTO();
    void VERIFICA_IBAN();
    bool CERCA_CATEGORIA_LISTINO();
    bool VERIFICA_PARTITA_IVA();
    bool VERIFICA_RAGIONE_SOCIALE();
    bool VERIFICA_CODICE_FISCALE();
    void NORMALIZZA_LOCALITA();
    bool VERIFICA_CODICE_DESTINATARIO();
    // The seat name, first letter in upper case, into the seat; false when blank.
    bool VERIFICA_DENOMINAZIONE_SEDE(REC_SEDE& sede);

    void costruisciPagina1();
    void costruisciPagina2();
    void costruisciPagina3();
    void costruisciPagina4();
    void lega();
    void collegaUscite();

    // The changing hook of the pages, and what entering a page does.
    bool cambioPagina(int attuale, int voluta);
    void paginaEntrata(int pagina);
    void paginaSeguente(int pagina);
    void paginaPrecedente(int pagina);
    // A page check that failed: its page comes forward, the focus on its field.
    bool esitoPagina(const VerificaAPassi& verifica, QWidget* pagina);
    // Page 2 as the localisation and the type want it.
    void preparaSedeLegale();
    // An exit check that runs only while the user edits the fields of a page.
    void allUscita(QWidget* campo, std::function<void()> controllo, bool ancheIndietro = true);
    void scegliModalitaPagamento();
    void scegliCategoria();
    std::int32_t idAgente() const;
    void caricaSede(std::int32_t numero);

    bool MODULO_INTATTO() const { return untouched(); }
    bool VERIFICA_FALLITA = false;
    bool PAGINA_INDIETRO = false;
    bool SEDE_IN_CANCELLAZIONE = false;
    std::int32_t POSIZIONE_SEDE = 0;

    // While the page changes, the focus leaving a field of the page left checks
    // nothing: the page check has just run.
    bool m_cambioPagina = false;
    bool m_riepilogoInCorso = false;
    // The focus the form itself puts into NDETT clears nothing: a seat chosen from
    // the list stays on the page.
    bool m_senzaPulizia = false;

    LegameRecord<REC_SEDE> m_tipologie;
    LegameRecord<REC_DITTA> m_tipologieDitta;
    LegameRecord<REC_SEDE> m_sedeLegale;
    LegameRecord<REC_DITTA> m_sedeLegaleDitta;
    LegameRecord<REC_SEDE> m_sedeOperativa;
};

void MOSTRA_TAB_DITTE();
