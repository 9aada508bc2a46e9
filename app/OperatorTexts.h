// Every text the tool shows the operator, in one place, with its
// placeholders: the messages of the entry workflow, of the dialog and of the
// start, and the dialog's texts made in code. The texts in char are in code
// page 1250 (written as octal escapes), those in wchar_t are UTF-16 for the
// W functions. A message that names a file is a text followed by the
// file's full path and, on a line of its own, the system's reason (or one
// of the notes below).
#pragma once

#include "platform/String.h"

#include <string>

// The entry workflow (EntryWorkflow.cpp).
inline constexpr char kPlayLogNotOpened[] = "Dnevnik nije mogu\346e otvoriti: ";
inline constexpr char kPlayLogNotSynced[] = "Novi dnevnik nije mogu\346e trajno upisati u mapu: ";
inline constexpr char kRecordTorn[] = "Zapis nije mogu\346e upisati u dnevnik: ";
inline constexpr char kRecordTornNote[] = "Zapis je mo\236da ostao u dnevniku nepotpun.";
inline constexpr char kClosingRecordFailed[] = "Zapis o zatvaranju nije mogu\346e upisati u dnevnik: ";
inline constexpr char kListNotRead[] = "Popis nije mogu\346e pro\350itati: ";
inline constexpr char kListNotReadNote[] = "Novi unosi ove sesije bit \346e dodani u taj popis pri zatvaranju.";
inline constexpr char kListNotSaved[] = "Popis nije mogu\346e spremiti: ";
inline constexpr char kListKeptIn[] = "Novi unosi ove sesije spremljeni su u ";
inline constexpr char kListLost[] = "Novi unosi ove sesije nisu spremljeni ni u ";
inline constexpr char kRemovalsKept[] = "Prijedlozi uklonjeni u ovoj sesiji ostaju u popisu.";
inline constexpr char kListUnconfirmed[] = "Popis je spremljen, ali sustav nije potvrdio da je na disku: ";
inline constexpr char kIsLink[] = "Datoteka je simboli\350ka veza; u nju se ne pi\232e.";
inline constexpr char kLinkToNothing[] = "Simboli\350ka veza ne pokazuje ni na jednu datoteku.";
inline constexpr char kCtrlZEntries[] = "Unosi sa znakom Ctrl-Z upisani su u popis bez kontrolnih znakova: ";
inline constexpr char kCtrlZ[] = "Iza znaka Ctrl-Z u datoteci ima jo\232 teksta.";
inline constexpr char kJournalNotRead[] = "Promjene popisa nije mogu\346e pro\350itati: ";
inline constexpr char kJournalNotReadNote[] =
    "Prijedlozi koje su druge kopije programa dodale ili uklonile mo\236da nisu tu.";
inline constexpr char kJournalNotWritten[] = "Promjenu popisa nije mogu\346e odmah spremiti: ";
inline constexpr char kJournalNotWrittenNote[] =
    "Promjene ove sesije bit \346e upisane u popis pri zatvaranju programa.";
inline constexpr char kJournalHeld[] = "Promjene popisa \350ekaju jer datoteku dr\236i druga kopija programa: ";
inline constexpr char kJournalHeldNote[] =
    "Bit \346e spremljene \350im je ona pusti, a najkasnije u popis pri zatvaranju programa.";
inline constexpr char kChangesInJournal[] = "Promjene popisa sa\350uvane su u ";
inline constexpr char kChangesInJournalNote[] = " i bit \346e upisane u popis \350im ga bude mogu\346e spremiti.";
inline constexpr char kWatchFailed[] = "Promjene drugih kopija programa nije mogu\346e preuzeti: ";
inline constexpr char kWatchFailedNote[] =
    "Program ih i dalje poku\232ava preuzeti; unosi ove kopije spremaju se kao i prije.";
inline constexpr char kNoMemory[] = "Nema dovoljno memorije.";
inline constexpr char kUnknownFailure[] = "Nepoznata pogre\232ka.";
inline constexpr char kLogOfOtherCopy[] =
    "Zapis je u dnevniku koji pi\232e druga pokrenuta kopija programa; ne mijenja se: ";
inline constexpr char kLineChanged[] =
    "Zapisa vi\232e nema u dnevniku kakav je bio (dnevnik je promijenjen ili ga nema); ne mijenja se: ";
inline constexpr char kLogInUse[] = "Dnevnik dr\236i otvorenim drugi program, pa zapis nije promijenjen: ";
inline constexpr char kLogInUseNote[] = "Poku\232ajte ponovo kad ga program zatvori.";
inline constexpr char kCorrectionFailed[] = "Zapis nije mogu\346e promijeniti u dnevniku: ";
inline constexpr char kLogUnchanged[] = "Dnevnik je ostao kakav je bio.";
inline constexpr char kTrailFailed[] = "Promjenu nije mogu\346e upisati u trag ispravaka, pa zapis nije promijenjen: ";
inline constexpr char kCorrectionUnconfirmed[] = "Dnevnik je promijenjen, ali sustav nije potvrdio da je na disku: ";
inline constexpr char kJournalSetAside[] = "Dio promjena popisa nije mogu\346e pro\350itati; spremljen je u ";
inline constexpr char kJournalSetAsideNote[] =
    "Ti retci nisu cjelovite promjene (kontrolni zbroj ne odgovara); ostale promjene upisane su u popis.";
inline constexpr char kSavedWithoutJournal[] = "Popis je spremljen bez promjena koje nije mogu\346e pro\350itati iz ";
inline constexpr char kSavedWithoutJournalNote[] =
    "Te promjene ostaju u toj datoteci i bit \346e upisane u popis \350im ih bude mogu\346e pro\350itati.";
inline constexpr char kJournalLeft[] = "Popis je spremljen, ali promjene nije mogu\346e ukloniti iz ";
inline constexpr char kJournalLeftNote[] =
    "Pri sljede\346em pokretanju mogle bi se ponovno primijeniti (i vratiti uklonjene prijedloge).";
inline constexpr char kUnsavedNotRead[] = "Unose koji se ranije nisu mogli spremiti nije mogu\346e pro\350itati: ";
inline constexpr char kUnsavedNotReadNote[] = "Ostaju u toj datoteci; popis je spremljen bez njih.";
inline constexpr char kUnsavedMerged[] = "Unosi koji se ranije nisu mogli spremiti sada su upisani u popis: ";
// A list of texts in quotes that goes on: " i još <n>" (printf).
inline constexpr char kAndMore[] = " i jo\232 %lld";

// The choice of matching without marks (CompletionSettings.cpp):
// "Izbor „Traži i bez kvačica“ nije moguće spremiti: <path>\n<reason>\n
// Izbor vrijedi do zatvaranja programa."
inline constexpr char kIgnoreMarksNotSaved[] = "Izbor \204Tra\236i i bez kva\350ica\223 nije mogu\346e spremiti: ";
inline constexpr char kIgnoreMarksHoldsForSession[] = "Izbor vrijedi do zatvaranja programa.";

// The line before a kept message (KeptMessages.cpp): "Pri odjavi ili
// isključivanju računala (<when>) program je javio:", with " u mapi
// <folder>" before "javio:" when it was kept in the account's folder.
inline CString KeptMessageIntro(const CString& strWhen, const CString& strFolder = CString())
{
    CString strIntro = "Pri odjavi ili isklju\350ivanju ra\350unala (" + strWhen + ") program je";
    if (!strFolder.IsEmpty())
        strIntro += " u mapi " + strFolder;
    return strIntro + " javio:";
}

// The start (EntryApp.cpp): "Mapu nije moguće otvoriti: <folder>\n<reason>".
inline constexpr wchar_t kFolderNotOpened[] = L"Mapu nije mogu\u0107e otvoriti: ";

// The dialog (EntryDlg.cpp).
// The default button's text while a history row is corrected.
inline constexpr wchar_t kCorrectButton[] = L"Ispravi zapis (ENTER)";
// The history's column headings.
inline constexpr char kTimeHeading[] = "Vrijeme";
inline constexpr char kTitleHeading[] = "Naziv";
inline constexpr char kPerformerHeading[] = "Izvo\360a\350";
// The system menu's items.
inline constexpr wchar_t kIgnoreMarksItem[] = L"&Tra\u017Ei i bez kva\u010Dica";
inline constexpr wchar_t kAboutItem[] = L"&O programu\u2026";
// "O programu…": "Ručni unos pjesama\nVerzija <version>\n\nPopisi i dnevnici
// spremaju se u mapu:\n<folder>".
inline constexpr wchar_t kAboutName[] = L"Ru\u010Dni unos pjesama\nVerzija ";
inline constexpr wchar_t kAboutFolder[] = L"\n\nPopisi i dnevnici spremaju se u mapu:\n";
// Removing a history row: "Obrisati zapis <time> „<title>“ – „<performer>“
// iz dnevnika emitiranja?"
inline CString RemoveRecordQuestion(const CString& strTime, const CString& strTitle, const CString& strPerformer)
{
    return "Obrisati zapis " + strTime + " \204" + strTitle + "\223 \226 \204" + strPerformer +
           "\223 iz dnevnika emitiranja?";
}
// A character that code page 1250 cannot hold, in a box: "Znak „<c>“
// (U+<code>) u polju <box> nije moguće zapisati u evidenciju, …".
inline constexpr wchar_t kTitleBox[] = L"Naziv skladbe";
inline constexpr wchar_t kPerformerBox[] = L"Izvo\u0111a\u010D";
inline std::wstring UnwritableCharacter(const std::wstring& strCharacter, const wchar_t* pszCode, const wchar_t* pszBox)
{
    return L"Znak \u201E" + strCharacter + L"\u201C (" + pszCode + L") u polju " + pszBox +
           L" nije mogu\u0107e zapisati u evidenciju, koja se vodi u srednjoeuropskoj kodnoj "
           L"stranici (1250). Zamijenite ga ili izbri\u0161ite.";
}
// What Windows shows while the session waits for the save at its end.
inline constexpr wchar_t kSavingAtSessionEnd[] = L"Spremam popise pjesama\u2026";
