/*
 * Builds, for each record type, a vector of fields in order of offset: where a field lies is given
 * in plain numbers, and the struct is reached through small stored functions. INT32, REAL64 and
 * TEXT turn a table entry into a call of the field builders, which fill in the accessors of their
 * kind and leave the others empty. The full tables have no gaps: a field begins where the one
 * before it ends, fillers included, so a lost entry or a wrong size breaks the sums. The three
 * role tables name only parts of a record and do have gaps.
 */
#include "RecordLayouts.h"

#include <type_traits>

namespace {

// A four-byte integer field. Given a record, get returns a reference to the member, so the one
// stored function serves both to read and to write it. The lambda holds get by value because the
// field outlives this call.
template <class R, class Get>
LayoutField<R> int32Field(std::string name, std::size_t offset, Get get)
{
    // The member's type is what get returns, stripped of its reference. A member of another type,
    // even an unsigned one of the same four bytes, stops the build here.
    static_assert(std::is_same_v<std::remove_cvref_t<decltype(get(std::declval<R&>()))>, std::int32_t>,
                  "the table says int32");
    LayoutField<R> f{std::move(name), offset, 4, FieldKind::Int32, 0};
    f.int32 = [get](R& r) -> std::int32_t& { return get(r); };
    return f;
}

// The same as int32Field for eight bytes: a float or a 64-bit integer member does not build.
template <class R, class Get>
LayoutField<R> real64Field(std::string name, std::size_t offset, Get get)
{
    static_assert(std::is_same_v<std::remove_cvref_t<decltype(get(std::declval<R&>()))>, double>,
                  "the table says real64");
    LayoutField<R> f{std::move(name), offset, 8, FieldKind::Real64, 0};
    f.real64 = [get](R& r) -> double& { return get(r); };
    return f;
}

// A text takes one byte more than its capacity, for the length byte in front: CODICE in
// REC_ARTICOLO, capacity 20 at 68, is 21 bytes long, so the next field starts at 89.
template <class R, class Get>
LayoutField<R> textField(std::string name, std::size_t offset, std::size_t capacity, Get get)
{
    LayoutField<R> f{std::move(name), offset, capacity + 1, FieldKind::Text, capacity};
    f.setText = [get](R& r, const QString& text) { get(r).setText(text); };
    // The record is const here and not in setText. The same get serves both because the macros'
    // lambdas are generic: auto& becomes a const reference in this one.
    f.textBytes = [get](const R& r) { return std::string(get(r).bytes()); };
    // The struct's own capacity is recorded, not asserted. A table that says 20 for a member of 50
    // still builds, and the field then holds capacity 20 beside memberCapacity 50 for a test to
    // compare.
    f.memberCapacity = std::remove_cvref_t<decltype(get(std::declval<R&>()))>::capacity;
    return f;
}

// Padding has no member to reach, so the four functions stay empty, and calling an empty
// std::function throws std::bad_function_call. Code that walks a table must look at kind first.
// Fillers share one name, so only the offset tells them apart.
template <class R>
LayoutField<R> filler(std::size_t offset, std::size_t size)
{
    return {"filler", offset, size, FieldKind::Filler, 0};
}

// The field's name is made from the same expression that reaches the member, so the two cannot
// drift apart. An array element is an entry of its own: DOUBL[0] gives the name "DOUBL[0]" and the
// access r.DOUBL[0].
#define INT32(R, F, OFF) int32Field<R>(#F, OFF, [](auto& r) -> auto& { return r.F; })
#define REAL64(R, F, OFF) real64Field<R>(#F, OFF, [](auto& r) -> auto& { return r.F; })
#define TEXT(R, F, OFF, N) textField<R>(#F, OFF, N, [](auto& r) -> auto& { return r.F; })

} // namespace

Layout<REC_ARTICOLO> layoutArticolo()
{
    using R = REC_ARTICOLO;
    // Three integers end at 12, and the filler brings the first real to 16, a multiple of eight.
    // Texts are bytes and follow one another without padding: 68 + 21 = 89, 89 + 51 = 140, 140 +
    // 251 = 391. The last ends at 437, and three bytes round the record up to 440, so that in an
    // array the next record's reals are aligned too.
    return {
        INT32(R, ID, 0),          INT32(R, ID_RIFERIMENTO, 4), INT32(R, TIPO_ARTICOLO, 8), filler<R>(12, 4),
        REAL64(R, QUANTITA, 16),  REAL64(R, SCADENZA, 24),     REAL64(R, DATA, 32),        REAL64(R, VALORE1, 40),
        REAL64(R, VALORE2, 48),   INT32(R, NUMERO, 56),        INT32(R, ANNO, 60),         INT32(R, TIPO_MOVIMENTO, 64),
        TEXT(R, CODICE, 68, 20),  TEXT(R, TIPO_BIRRA, 89, 50), TEXT(R, DESCRIZIONE, 140, 250),
        TEXT(R, EAN13, 391, 13),  TEXT(R, LOTTO, 405, 20),     TEXT(R, UNITA_MISURA, 426, 10), filler<R>(437, 3),
    };
}

Layout<REC_LOTTO> layoutLotto()
{
    using R = REC_LOTTO;
    // With no real in it the record needs only a multiple of four: 4 + 21 = 25 and 25 + 51 = 76,
    // so no filler is wanted.
    return {INT32(R, NUMERO, 0), TEXT(R, LOTTO, 4, 20), TEXT(R, DESCRIZIONE, 25, 50)};
}

Layout<REC_DETTAGLIO> layoutDettaglio()
{
    using R = REC_DETTAGLIO;
    // A filler stands where an odd run of integers comes before a real: five end at 20, three at
    // 76, one at 164. The five from 256 need none, because a text follows them at 276. The texts
    // end at 972, and four bytes make 976.
    return {
        INT32(R, ID, 0), INT32(R, RISERVATO_4, 4), INT32(R, RISERVATO_8, 8), INT32(R, SEQUENZA, 12),
        INT32(R, TIPO_ARTICOLO, 16), filler<R>(20, 4),
        REAL64(R, QUANTITA, 24), REAL64(R, SCADENZA_LOTTO, 32), REAL64(R, QUANTITA_RIF, 40),
        REAL64(R, OMAGGI_RIF, 48), REAL64(R, VALORE_LAVORO, 56),
        INT32(R, LAVORO1, 64), INT32(R, LAVORO2, 68), INT32(R, TIPO_DOC_ORIGINE, 72), filler<R>(76, 4),
        REAL64(R, ALIQUOTA_IVA, 80), REAL64(R, CONTO_ACQUISTI, 88), REAL64(R, CONTO_VENDITE, 96),
        REAL64(R, PESO_LORDO, 104), REAL64(R, VOLUME, 112), REAL64(R, GRADO_PLATO, 120),
        REAL64(R, GRADO_ALCOLICO, 128), REAL64(R, RISERVATO_136, 136), REAL64(R, PEZZI_CONFEZIONE, 144),
        REAL64(R, OMAGGI, 152), INT32(R, IVA_OMAGGI, 160), filler<R>(164, 4),
        REAL64(R, PREZZO, 168), REAL64(R, SCONTO1, 176), REAL64(R, SCONTO2, 184), REAL64(R, PREZZO_F4, 192),
        REAL64(R, RESO, 200), REAL64(R, PERC_DEDUCIBILE, 208), REAL64(R, PERC_DETRAIBILE, 216),
        REAL64(R, DISPONIBILE, 224), REAL64(R, RISERVATO_232, 232), REAL64(R, SCORTA_MINIMA, 240),
        REAL64(R, DATA_DOC_ORIGINE, 248),
        INT32(R, NUMERO_DOC_ORIGINE, 256), INT32(R, DEPOSITO_ORIGINE, 260), INT32(R, FASCIA_SU_TOTALE, 264),
        INT32(R, CAUZIONE, 268), INT32(R, TIPO_CONTENITORE, 272),
        TEXT(R, CODICE, 276, 20), TEXT(R, ORIGINE, 297, 50), TEXT(R, DESCRIZIONE, 348, 250),
        TEXT(R, EAN13, 599, 13), TEXT(R, LOTTO, 613, 20), TEXT(R, UNITA_MISURA, 634, 10),
        TEXT(R, RISERVATO_645, 645, 1), TEXT(R, CODICE_IVA, 647, 20), TEXT(R, NATURA, 668, 4),
        TEXT(R, RISERVATO_673, 673, 20), TEXT(R, RISERVATO_694, 694, 4), TEXT(R, CODICE_VUOTO, 699, 21),
        TEXT(R, NOTE, 721, 250), filler<R>(972, 4),
    };
}

// The price-list role: thresholds lie in the order band 2, 5, 3, 4.
Layout<REC_DETTAGLIO> layoutListino()
{
    using R = REC_DETTAGLIO;
    // These names lie over fields of layoutDettaglio: SOGLIA_F2 at 88 is CONTO_ACQUISTI there, and
    // PREZZO_F2 at 176 is SCONTO1. Setting both names in one record writes the same eight bytes
    // twice, and the later value stays. A comparison by this table passes over the bytes in its
    // gaps.
    return {
        INT32(R, ID, 0), REAL64(R, SOGLIA_F2, 88), REAL64(R, SOGLIA_F5, 96), REAL64(R, SOGLIA_F3, 104),
        REAL64(R, SOGLIA_F4, 112), REAL64(R, PREZZO_F1, 168), REAL64(R, PREZZO_F2, 176), REAL64(R, PREZZO_F3, 184),
        REAL64(R, PREZZO_F4, 192), REAL64(R, PREZZO_F5, 200), REAL64(R, SCONTO_ANTICIPATO, 208),
        INT32(R, FASCIA_SU_TOTALE, 264), TEXT(R, CODICE, 276, 20), TEXT(R, DESCRIZIONE, 348, 250),
    };
}

Layout<REC_DITTA> layoutDitta()
{
    using R = REC_DITTA;
    // The texts end at 518, and two bytes bring the first real to 520. The three integers after
    // the reals end at 556, and four bytes more make 560.
    return {
        INT32(R, ID, 0), INT32(R, CHIRIF, 4), INT32(R, FORNIT, 8), INT32(R, CLIENT, 12), INT32(R, RISERVA, 16),
        TEXT(R, CODFIS, 20, 16), TEXT(R, IDPIVA, 37, 2), TEXT(R, PARIVA, 40, 20), TEXT(R, RAGSOC, 61, 80),
        TEXT(R, DENOM2, 142, 60), TEXT(R, LOCALI, 203, 60), TEXT(R, PROVIN, 264, 2), TEXT(R, ANNOTA, 267, 250),
        filler<R>(518, 2), REAL64(R, DOUBL1, 520), REAL64(R, DOUBL2, 528), REAL64(R, DOUBL3, 536),
        INT32(R, INTER1, 544), INT32(R, INTER2, 548), INT32(R, INTER3, 552), filler<R>(556, 4),
    };
}

Layout<REC_SEDE> layoutSede()
{
    using R = REC_SEDE;
    // The five elements of RISERVA are eight bytes apart, from 1480 to 1512. Four integers then
    // close the record at 1536, already a multiple of eight, so it ends without a filler.
    return {
        INT32(R, ID, 0), INT32(R, CHIRIF, 4), INT32(R, AREASO, 8), INT32(R, TIPOSO, 12),
        TEXT(R, CODFIS, 16, 16), TEXT(R, IDPIVA, 33, 2), TEXT(R, PARIVA, 36, 20), TEXT(R, CODELE, 57, 10),
        TEXT(R, RAGSOC, 68, 80), TEXT(R, DENOM2, 149, 60), TEXT(R, NOMEPF, 210, 20), TEXT(R, COGNPF, 231, 30),
        TEXT(R, INDIRI, 262, 60), TEXT(R, NUMCIV, 323, 8), TEXT(R, CODPST, 332, 10), TEXT(R, LOCALI, 343, 60),
        TEXT(R, PROVIN, 404, 2), TEXT(R, NAZION, 407, 2), TEXT(R, TELEFO, 410, 25), TEXT(R, FAXNUM, 436, 25),
        TEXT(R, CELLUL, 462, 25), TEXT(R, E_MAIL, 488, 120), TEXT(R, P_E_C_, 609, 120), TEXT(R, WEBIND, 730, 120),
        TEXT(R, PERPDC, 851, 60), TEXT(R, TPAGAM, 912, 4), filler<R>(917, 3),
        INT32(R, GPAGFO, 920), INT32(R, GPAGCL, 924), INT32(R, CHIAGE, 928),
        TEXT(R, COIBAN, 932, 34), TEXT(R, NUMBIC, 967, 11), TEXT(R, ANNOTA, 979, 250), TEXT(R, LIBER1, 1230, 100),
        TEXT(R, LIBER2, 1331, 100), TEXT(R, LISEAN, 1432, 20), TEXT(R, ESIIVA, 1453, 1), filler<R>(1455, 1),
        REAL64(R, SCONTB, 1456), REAL64(R, SCONTA, 1464), REAL64(R, SCONTE, 1472),
        REAL64(R, RISERVA[0], 1480), REAL64(R, RISERVA[1], 1488), REAL64(R, RISERVA[2], 1496),
        REAL64(R, RISERVA[3], 1504), REAL64(R, RISERVA[4], 1512),
        INT32(R, INTER1, 1520), INT32(R, INTER2, 1524), INT32(R, INTER3, 1528), INT32(R, INTER4, 1532),
    };
}

Layout<REC_DOCUMENTO> layoutDocumento()
{
    using R = REC_DOCUMENTO;
    // A filler's length depends on where the text before it ends and on what follows. RIFERIMENTO
    // ends at 65, and seven bytes lead to a real at 72; DENOMINAZIONE_2 ends at 275, and one byte
    // is enough for an integer at 276, which needs only a multiple of four.
    return {
        INT32(R, ID, 0), INT32(R, REGISTRO_ESTEROMETRO, 4), INT32(R, DEPOSITO_ESTEROMETRO, 8), INT32(R, RISERVATO, 12),
        INT32(R, TIPO, 16), INT32(R, CAUSALE, 20), INT32(R, PROVVIGIONATA, 24), filler<R>(28, 4),
        REAL64(R, DATA, 32), INT32(R, NUMERO, 40), TEXT(R, RIFERIMENTO, 44, 20), filler<R>(65, 7),
        REAL64(R, DATA_SCADENZA, 72), REAL64(R, DATA_RIFERIMENTO, 80), INT32(R, CODICE_DITTA, 88),
        TEXT(R, CODICE_FISCALE, 92, 16), TEXT(R, PAESE_IVA, 109, 2), TEXT(R, PARTITA_IVA, 112, 20),
        TEXT(R, RAGIONE_SOCIALE, 133, 80), TEXT(R, DENOMINAZIONE_2, 214, 60), filler<R>(275, 1),
        INT32(R, ID_DEPOSITO_DESTINAZIONE, 276), INT32(R, MAGAZZINO_SCARICO, 280), INT32(R, MAGAZZINO_CARICO, 284),
        INT32(R, AGENTE, 288), TEXT(R, CODICE_DESTINATARIO, 292, 10), TEXT(R, PROGRESSIVO_INVIO, 303, 10),
        filler<R>(314, 6), REAL64(R, DATA_SDI, 320), TEXT(R, ULTIMO_CODICE_SDI, 328, 2),
        TEXT(R, ESIGIBILITA_IVA, 331, 1), filler<R>(333, 3), INT32(R, NUMERO_COLLEGATO, 336), filler<R>(340, 4),
        REAL64(R, DATA_COLLEGATA, 344), INT32(R, STATO_DOCUMENTO, 352), INT32(R, STATO_PAGAMENTO, 356),
        REAL64(R, SCADENZA_RATA_1, 360), REAL64(R, SCADENZA_RATA_2, 368), REAL64(R, SCADENZA_RATA_3, 376),
        REAL64(R, SCADENZA_RATA_4, 384), REAL64(R, VALORE_ELENCO, 392), INT32(R, TIPO_ORIGINE, 400),
        INT32(R, DEPOSITO_ORIGINE, 404), INT32(R, PRESELEZIONATO, 408), filler<R>(412, 4),
    };
}

Layout<REC_DATI_DOCUMENTO> layoutDatiDocumento()
{
    using R = REC_DATI_DOCUMENTO;
    // The five DESTINAZIONE texts are 61 bytes apart, from 892 to 1136, and end at 1197. The two
    // role tables that follow lie over this one, so an offset moved here may have to move there:
    // 1792 is SCONTO_B here and IMPORTO in layoutPagamento.
    return {
        INT32(R, ID_RIFERITO, 0), INT32(R, ID_DOCUMENTO, 4), TEXT(R, CONTO_CORRENTE, 8, 34), TEXT(R, NOTE, 43, 240),
        filler<R>(284, 4), REAL64(R, DATA_RIFERITA, 288), INT32(R, NUMERO_RIFERITO, 296),
        TEXT(R, RIFERIMENTI, 300, 240), TEXT(R, IDENTIFICATIVO_SDI, 541, 30), INT32(R, TIPO_SOGGETTO, 572),
        TEXT(R, NOME, 576, 20), TEXT(R, COGNOME, 597, 30), TEXT(R, INDIRIZZO, 628, 60),
        TEXT(R, NUMERO_CIVICO, 689, 8), TEXT(R, CAP, 698, 5), TEXT(R, LOCALITA, 704, 60),
        TEXT(R, PROVINCIA, 765, 2), TEXT(R, NAZIONE, 768, 2), TEXT(R, PEC, 771, 120),
        TEXT(R, DESTINAZIONE[0], 892, 60), TEXT(R, DESTINAZIONE[1], 953, 60), TEXT(R, DESTINAZIONE[2], 1014, 60),
        TEXT(R, DESTINAZIONE[3], 1075, 60), TEXT(R, DESTINAZIONE[4], 1136, 60),
        TEXT(R, RESA_INDIRIZZO, 1197, 60), TEXT(R, RESA_NUMERO_CIVICO, 1258, 8), TEXT(R, RESA_CAP, 1267, 10),
        TEXT(R, RESA_LOCALITA, 1278, 60), TEXT(R, RESA_PROVINCIA, 1339, 2), TEXT(R, RESA_NAZIONE, 1342, 2),
        TEXT(R, CAUSALE, 1345, 30), TEXT(R, ASPETTO_BENI, 1376, 50), TEXT(R, TRASPORTO_A_MEZZO, 1427, 30),
        TEXT(R, PORTO, 1458, 9), INT32(R, NUMERO_COLLI, 1468), REAL64(R, PESO_LORDO, 1472),
        REAL64(R, PESO_NETTO, 1480), REAL64(R, DATA_RITIRO, 1488), REAL64(R, ORA_RITIRO, 1496),
        INT32(R, RISERVATO_1504, 1504), TEXT(R, VETTORE, 1508, 80), filler<R>(1589, 3), INT32(R, TIPO_ATTO, 1592),
        TEXT(R, NUMERO_ATTO, 1596, 20), filler<R>(1617, 7), REAL64(R, DATA_ATTO, 1624),
        TEXT(R, MODALITA_PAGAMENTO_FE, 1632, 4), TEXT(R, NOTE_PAGAMENTO, 1637, 100),
        TEXT(R, TIPO_DOCUMENTO_FE, 1738, 4), TEXT(R, CONDIZIONI_PAGAMENTO, 1743, 4),
        TEXT(R, RISERVATO_1748, 1748, 4), TEXT(R, CODICE_CUP, 1753, 15), TEXT(R, CODICE_CIG, 1769, 15),
        TEXT(R, BOLLO_VIRTUALE, 1785, 1), filler<R>(1787, 5), REAL64(R, SCONTO_B, 1792), REAL64(R, SCONTO_A, 1800),
        REAL64(R, SCONTO_E, 1808), INT32(R, PAGAMENTO_ANTICIPATO, 1816), filler<R>(1820, 4),
        REAL64(R, IMPORTO_BOLLO, 1824), REAL64(R, RISERVATO_1832, 1832), INT32(R, RISERVATO_1840, 1840),
        filler<R>(1844, 4),
    };
}

Layout<REC_DATI_DOCUMENTO> layoutPagamento()
{
    using R = REC_PAGAMENTO;
    // Fields of REC_PAGAMENTO go into a layout of REC_DATI_DOCUMENTO, which builds only while the
    // two are one type. DATA_PAGAMENTO at 1624 shares its bytes with DATA_ATTO, and MODALITA at
    // 1592 with TIPO_ATTO.
    return {
        INT32(R, NUMERO_PAGAMENTO, 0), TEXT(R, CONTO, 8, 34), REAL64(R, DATA_VALUTA, 1488), INT32(R, MODALITA, 1592),
        REAL64(R, DATA_PAGAMENTO, 1624), TEXT(R, NOTE_PAGAMENTO, 1637, 100), REAL64(R, IMPORTO, 1792),
    };
}

Layout<REC_DATI_DOCUMENTO> layoutStatoSdi()
{
    using R = REC_STATO_SDI;
    // A role's text has the capacity of the text it covers: ESITO is 20 like NOME at 576,
    // CODICE_ERRORE 30 like COGNOME at 597, ALLEGATO 120 like PEC at 771.
    return {
        TEXT(R, DESCRIZIONE, 43, 240), REAL64(R, DATA, 288), TEXT(R, NOTE_SDI, 300, 240),
        TEXT(R, IDENTIFICATIVO_SDI, 541, 30), TEXT(R, ESITO, 576, 20), TEXT(R, CODICE_ERRORE, 597, 30),
        TEXT(R, CODICE_NOTIFICA, 765, 2), TEXT(R, ALLEGATO, 771, 120), TEXT(R, NOME_FILE, 1197, 60),
        TEXT(R, TESTO_STATO, 1637, 100),
    };
}

Layout<REC_TABELLA> layoutTabella()
{
    using R = REC_TABELLA;
    // In the formulas inside the table i counts from one, while the members count from zero:
    // INTERI[0] is integer 1 at 704, INTERI[12] is integer 13 at 752, and DOUBL[0] is real 1 at
    // 760.
    Layout<R> t = {
        INT32(R, ID, 0), INT32(R, CHIRIF, 4), TEXT(R, STR200, 8, 200), TEXT(R, STR240, 209, 240),
        TEXT(R, STR250, 450, 250), filler<R>(701, 3),
        // integer i at 700 + 4i, real i at 752 + 8i
        INT32(R, INTERI[0], 704), INT32(R, INTERI[1], 708), INT32(R, INTERI[2], 712), INT32(R, INTERI[3], 716),
        INT32(R, INTERI[4], 720), INT32(R, INTERI[5], 724), INT32(R, INTERI[6], 728), INT32(R, INTERI[7], 732),
        INT32(R, INTERI[8], 736), INT32(R, INTERI[9], 740), INT32(R, INTERI[10], 744), INT32(R, INTERI[11], 748),
        INT32(R, INTERI[12], 752), filler<R>(756, 4),
        REAL64(R, DOUBL[0], 760), REAL64(R, DOUBL[1], 768), REAL64(R, DOUBL[2], 776), REAL64(R, DOUBL[3], 784),
        REAL64(R, DOUBL[4], 792),
    };
    return t;
}
