#pragma once

// The settings the document editors take from globals, reloaded at every
// activation of the main window.

// The gift-with-VAT default (OMAGGIO_CON_IVA) from DATI_GEN/"IMP_OMAGGI.DAT",
// created with one blank record when missing; the code tables a new data folder
// starts with (dati::CREA_TABELLE_INIZIALI); the company header (INTESTAZIONE);
// the start folder in the main window's status bar.
void CARICA_DATI_AVVIO();
