#ifndef TARVELA_LANGUAGE_H
#define TARVELA_LANGUAGE_H

// Puts the toolkit's own texts (standard buttons, file dialogs) in Spanish, the program's
// language, where the system holds their Spanish translations; with or without a Spanish
// locale. Numbers are left alone: they keep '.' whatever the locale.
void UseSpanish();

#endif
