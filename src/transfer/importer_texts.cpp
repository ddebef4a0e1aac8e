/*
 * Holds every text the importer shows, each under a numeric id with one translation per language,
 * and returns one of them with an optional argument filled in. ImporterText scans the constant
 * table for the id, picks a column through LanguageIndex, copies that literal into a new string
 * and replaces each "%s" with the caller's argument. LanguageIndex turns a language offset of the
 * main program into a column number, and sends every offset it does not list to the English
 * column. Nothing here changes at run time: the table is constant and each call builds its own
 * result, so calls need no particular order.
 */
#include "transfer/importer_texts.h"

#include "core/text_catalogue.h"

namespace vp {

namespace {

// One table entry: the id callers pass to ImporterText, and its text in each of the eight language
// columns. The ids in the table run from 101 to 124 with 113 absent. A lookup of 113, like any
// other id not in the table, falls through to the empty result. The importer_text constants in the
// header name these same ids.
struct Row {
    // Compared with == in ImporterText. The ids in the table are distinct, so the order of the
    // rows does not change which text a lookup returns.
    int id;
    // German, English, French, Polish, Dutch, Swedish, Spanish, Romanian
    const wchar_t* text[8];
};

// clang-format off
constexpr Row kTable[] = {
    {101, {L"Dateien und Einstellungen von Vellumpad importieren",
           L"Import Vellumpad's data and settings",
           L"Importer les données et les paramètres de Vellumpad",
           L"Importuj dane i ustawienia programu Vellumpad",
           L"Gegevens en instellingen van Vellumpad importeren",
           L"Importera Vellumpads data och inställningar",
           L"Importar los datos y la configuración de Vellumpad",
           L"Importă datele și setările Vellumpad"}},
    {102, {L"Die Daten von Vellumpad (Notizen, Einstellungen und Erinnerungen), die in diese Datei exportiert wurden, können auf diesen Computer kopiert werden.",
           L"The Vellumpad settings (notes, settings and reminders) contained in this file will be copied on this computer.",
           L"Les données de Vellumpad (notes, paramètres et rappels) contenues dans ce fichier seront copiées sur cet ordinateur.",
           L"Dane programu Vellumpad (notatki, ustawienia i przypomnienia) zawarte w tym pliku zostaną skopiowane na ten komputer.",
           L"De gegevens van Vellumpad (notities, instellingen en herinneringen) in dit bestand worden naar deze computer gekopieerd.",
           L"Vellumpads data (anteckningar, inställningar och påminnelser) i den här filen kopieras till den här datorn.",
           L"Los datos de Vellumpad (notas, configuración y recordatorios) contenidos en este archivo se copiarán en este equipo.",
           L"Datele Vellumpad (notițe, setări și mementouri) din acest fișier vor fi copiate pe acest calculator."}},
    {103, {L"Exportdatum:", L"Date of export:", L"Date de l'exportation :", L"Data eksportu:",
           L"Exportdatum:", L"Exportdatum:", L"Fecha de exportación:", L"Data exportului:"}},
    {104, {L"Ursprungscomputer:", L"Computer of origin:", L"Ordinateur d'origine :",
           L"Komputer źródłowy:", L"Oorspronkelijke computer:", L"Ursprungsdator:",
           L"Equipo de origen:", L"Calculatorul de origine:"}},
    {105, {L"Achtung: Falls Sie Vellumpad bereits auf diesem Computer verwendet haben, werden die existierenden Notizen und Einstellungen durch die in dieser Datei überschrieben.",
           L"Warning: In case you already used Vellumpad on this computer, the existing notes and settings will be overwritten with those exported into this file!",
           L"Attention : si vous avez déjà utilisé Vellumpad sur cet ordinateur, les notes et paramètres existants seront remplacés par ceux de ce fichier !",
           L"Uwaga: jeśli program Vellumpad był już używany na tym komputerze, istniejące notatki i ustawienia zostaną zastąpione danymi z tego pliku!",
           L"Let op: als u Vellumpad al op deze computer gebruikt, worden de bestaande notities en instellingen overschreven door die uit dit bestand!",
           L"Varning: om du redan har använt Vellumpad på den här datorn skrivs befintliga anteckningar och inställningar över med dem i den här filen!",
           L"Atención: si ya ha usado Vellumpad en este equipo, las notas y la configuración existentes se sustituirán por las de este archivo.",
           L"Atenție: dacă ați folosit deja Vellumpad pe acest calculator, notițele și setările existente vor fi înlocuite cu cele din acest fișier!"}},
    {106, {L"Notizpfad für Vellumpad:", L"Vellumpad notes path:",
           L"Dossier des notes de Vellumpad :", L"Folder notatek programu Vellumpad:",
           L"Notitiemap van Vellumpad:", L"Mapp för Vellumpads anteckningar:",
           L"Carpeta de notas de Vellumpad:", L"Dosarul de notițe Vellumpad:"}},
    {107, {L"Weiter >", L"Next >", L"Suivant >", L"Dalej >", L"Volgende >", L"Nästa >",
           L"Siguiente >", L"Înainte >"}},
    {108, {L"Abbrechen", L"Cancel", L"Annuler", L"Anuluj", L"Annuleren", L"Avbryt", L"Cancelar",
           L"Anulare"}},
    {109, {L"Das Verzeichnis %s existiert nicht!", L"The directory %s does not exist!",
           L"Le dossier %s n'existe pas !", L"Folder %s nie istnieje!",
           L"De map %s bestaat niet!", L"Mappen %s finns inte!", L"¡La carpeta %s no existe!",
           L"Dosarul %s nu există!"}},
    {110, {L"Import erfolgreich. Vellumpad wird nun gestartet.",
           L"Import completed successfully. Vellumpad will now be launched.",
           L"Importation réussie. Vellumpad va maintenant être lancé.",
           L"Import zakończony pomyślnie. Program Vellumpad zostanie teraz uruchomiony.",
           L"Import geslaagd. Vellumpad wordt nu gestart.",
           L"Importen är klar. Vellumpad startas nu.",
           L"Importación completada. Ahora se iniciará Vellumpad.",
           L"Import reușit. Vellumpad va fi pornit acum."}},
    {111, {L"Import erfolgreich. Sie können Vellumpad nun starten.",
           L"Import completed successfully. You may now launch Vellumpad.",
           L"Importation réussie. Vous pouvez maintenant lancer Vellumpad.",
           L"Import zakończony pomyślnie. Możesz teraz uruchomić program Vellumpad.",
           L"Import geslaagd. U kunt Vellumpad nu starten.",
           L"Importen är klar. Du kan nu starta Vellumpad.",
           L"Importación completada. Ya puede iniciar Vellumpad.",
           L"Import reușit. Acum puteți porni Vellumpad."}},
    {112, {L"Vellumpad muss installiert sein, bevor Sie die Einstellungen kopieren können. Es sieht danach aus, als wäre Vellumpad nicht installiert. Wollen Sie die Webseite zum Herunterladen öffnen?",
           L"Vellumpad must be installed before you can copy its settings from another computer, and it seems as it if is not installed. Do you want to open the Vellumpad website so that you can download it?",
           L"Vellumpad doit être installé avant de pouvoir copier ses paramètres depuis un autre ordinateur, et il semble qu'il ne le soit pas. Voulez-vous ouvrir le site web de Vellumpad pour le télécharger ?",
           L"Program Vellumpad musi być zainstalowany, zanim skopiujesz jego ustawienia z innego komputera, a wygląda na to, że nie jest. Czy otworzyć stronę programu Vellumpad, aby go pobrać?",
           L"Vellumpad moet geïnstalleerd zijn voordat u de instellingen van een andere computer kunt kopiëren, en het lijkt niet geïnstalleerd te zijn. Wilt u de website van Vellumpad openen om het te downloaden?",
           L"Vellumpad måste vara installerat innan du kan kopiera inställningarna från en annan dator, och det verkar inte vara installerat. Vill du öppna Vellumpads webbplats för att hämta det?",
           L"Vellumpad debe estar instalado antes de copiar su configuración desde otro equipo, y parece que no lo está. ¿Desea abrir el sitio web de Vellumpad para descargarlo?",
           L"Vellumpad trebuie să fie instalat înainte de a copia setările de pe alt calculator și se pare că nu este instalat. Doriți să deschideți site-ul Vellumpad pentru a-l descărca?"}},
    {114, {L"Der Zugriff auf das Verzeichnis %s wurde verweigert. Bitte versuchen Sie, diese Datei mit Administratorrechten zu starten oder wählen Sie ein beschreibbares Verzeichnis aus.",
           L"Access denied on folder %s. Please try to execute this file with admin rights or choose a writable target folder.",
           L"Accès refusé au dossier %s. Essayez d'exécuter ce fichier avec les droits d'administrateur ou choisissez un dossier accessible en écriture.",
           L"Odmowa dostępu do folderu %s. Uruchom ten plik z prawami administratora lub wybierz folder z prawem zapisu.",
           L"Toegang tot de map %s geweigerd. Start dit bestand met beheerdersrechten of kies een map waarin geschreven kan worden.",
           L"Åtkomst nekad till mappen %s. Kör filen med administratörsbehörighet eller välj en mapp som går att skriva i.",
           L"Acceso denegado a la carpeta %s. Ejecute este archivo con derechos de administrador o elija una carpeta con permiso de escritura.",
           L"Accesul la dosarul %s a fost refuzat. Rulați acest fișier cu drepturi de administrator sau alegeți un dosar în care se poate scrie."}},
    {115, {L"Die Datei ist beschädigt und kann nicht importiert werden (%s). Es wurde nichts verändert.",
           L"This file is damaged and cannot be imported (%s). Nothing was changed.",
           L"Ce fichier est endommagé et ne peut pas être importé (%s). Rien n'a été modifié.",
           L"Ten plik jest uszkodzony i nie może zostać zaimportowany (%s). Niczego nie zmieniono.",
           L"Dit bestand is beschadigd en kan niet worden geïmporteerd (%s). Er is niets gewijzigd.",
           L"Filen är skadad och kan inte importeras (%s). Ingenting har ändrats.",
           L"Este archivo está dañado y no se puede importar (%s). No se ha cambiado nada.",
           L"Acest fișier este deteriorat și nu poate fi importat (%s). Nu s-a modificat nimic."}},
    {116, {L"Die Datei enthält einen Eintrag, der nicht importiert werden darf: %s. Es wurde nichts verändert.",
           L"This file contains an entry that may not be imported: %s. Nothing was changed.",
           L"Ce fichier contient une entrée qui ne peut pas être importée : %s. Rien n'a été modifié.",
           L"Ten plik zawiera element, którego nie wolno importować: %s. Niczego nie zmieniono.",
           L"Dit bestand bevat een onderdeel dat niet mag worden geïmporteerd: %s. Er is niets gewijzigd.",
           L"Filen innehåller en post som inte får importeras: %s. Ingenting har ändrats.",
           L"Este archivo contiene una entrada que no se puede importar: %s. No se ha cambiado nada.",
           L"Acest fișier conține o intrare care nu poate fi importată: %s. Nu s-a modificat nimic."}},
    {117, {L"Diese Datei enthält keine exportierten Daten von Vellumpad.",
           L"This file contains no exported Vellumpad data.",
           L"Ce fichier ne contient aucune donnée exportée de Vellumpad.",
           L"Ten plik nie zawiera wyeksportowanych danych programu Vellumpad.",
           L"Dit bestand bevat geen geëxporteerde gegevens van Vellumpad.",
           L"Filen innehåller inga exporterade data från Vellumpad.",
           L"Este archivo no contiene datos exportados de Vellumpad.",
           L"Acest fișier nu conține date exportate din Vellumpad."}},
    {118, {L"Vellumpad läuft noch und konnte nicht beendet werden. Bitte beenden Sie Vellumpad und versuchen Sie es erneut. Es wurde nichts verändert.",
           L"Vellumpad is still running and could not be ended. Please close Vellumpad and try again. Nothing was changed.",
           L"Vellumpad est toujours en cours d'exécution et n'a pas pu être fermé. Fermez Vellumpad et réessayez. Rien n'a été modifié.",
           L"Program Vellumpad nadal działa i nie udało się go zamknąć. Zamknij program Vellumpad i spróbuj ponownie. Niczego nie zmieniono.",
           L"Vellumpad is nog actief en kon niet worden afgesloten. Sluit Vellumpad en probeer het opnieuw. Er is niets gewijzigd.",
           L"Vellumpad körs fortfarande och kunde inte avslutas. Stäng Vellumpad och försök igen. Ingenting har ändrats.",
           L"Vellumpad sigue en ejecución y no se pudo cerrar. Cierre Vellumpad e inténtelo de nuevo. No se ha cambiado nada.",
           L"Vellumpad încă rulează și nu a putut fi închis. Închideți Vellumpad și încercați din nou. Nu s-a modificat nimic."}},
    {119, {L"Die Datei würde den Registrierungsschlüssel %s ändern, der nicht zu Vellumpad gehört. Es wurde nichts importiert.",
           L"This file would change the registry key %s, which does not belong to Vellumpad. Nothing was imported.",
           L"Ce fichier modifierait la clé de registre %s, qui n'appartient pas à Vellumpad. Rien n'a été importé.",
           L"Ten plik zmieniłby klucz rejestru %s, który nie należy do programu Vellumpad. Niczego nie zaimportowano.",
           L"Dit bestand zou de registersleutel %s wijzigen, die niet bij Vellumpad hoort. Er is niets geïmporteerd.",
           L"Filen skulle ändra registernyckeln %s, som inte hör till Vellumpad. Ingenting har importerats.",
           L"Este archivo cambiaría la clave del registro %s, que no pertenece a Vellumpad. No se ha importado nada.",
           L"Acest fișier ar modifica cheia de registru %s, care nu aparține Vellumpad. Nu s-a importat nimic."}},
    {120, {L"Der Import ist fehlgeschlagen (%s). Die bisherigen Notizen und Einstellungen wurden beibehalten.",
           L"The import failed (%s). The previous notes and settings were kept.",
           L"L'importation a échoué (%s). Les notes et paramètres précédents ont été conservés.",
           L"Import nie powiódł się (%s). Dotychczasowe notatki i ustawienia zostały zachowane.",
           L"Het importeren is mislukt (%s). De vorige notities en instellingen zijn behouden.",
           L"Importen misslyckades (%s). De tidigare anteckningarna och inställningarna har behållits.",
           L"La importación ha fallado (%s). Se han conservado las notas y la configuración anteriores.",
           L"Importul a eșuat (%s). Notițele și setările anterioare au fost păstrate."}},
    {121, {L"Wählen Sie den Notizordner für Vellumpad.", L"Choose the notes folder for Vellumpad.",
           L"Choisissez le dossier des notes de Vellumpad.", L"Wybierz folder notatek programu Vellumpad.",
           L"Kies de notitiemap voor Vellumpad.", L"Välj mappen för Vellumpads anteckningar.",
           L"Elija la carpeta de notas de Vellumpad.", L"Alegeți dosarul de notițe pentru Vellumpad."}},
    {122, {L"Ein früherer Import nach %s wurde unterbrochen. Er wurde jetzt abgeschlossen: Die importierten Notizen liegen in diesem Ordner, die bisherigen in dessen Ordner \"old\".",
           L"An earlier import into %s was interrupted. It has now been completed: the imported notes are in that folder, the previous ones in its folder \"old\".",
           L"Une importation précédente dans %s a été interrompue. Elle est maintenant terminée : les notes importées se trouvent dans ce dossier, les précédentes dans son dossier \"old\".",
           L"Wcześniejszy import do %s został przerwany. Teraz został dokończony: zaimportowane notatki są w tym folderze, dotychczasowe w jego folderze \"old\".",
           L"Een eerdere import naar %s is onderbroken. Deze is nu voltooid: de geïmporteerde notities staan in die map, de vorige in de map \"old\" daarin.",
           L"En tidigare import till %s avbröts. Den har nu slutförts: de importerade anteckningarna finns i den mappen, de tidigare i dess mapp \"old\".",
           L"Una importación anterior en %s se interrumpió. Ahora se ha completado: las notas importadas están en esa carpeta y las anteriores en su carpeta \"old\".",
           L"Un import anterior în %s a fost întrerupt. Acum a fost finalizat: notițele importate sunt în acel dosar, cele anterioare în dosarul său \"old\"."}},
    {123, {L"Ein früherer Import nach %s wurde unterbrochen und konnte noch nicht abgeschlossen werden. Es ist keine Notiz verloren: Die Dateien liegen in diesem Ordner, in \"old\" und in \"vptransf.new\". Bitte beenden Sie Vellumpad und starten Sie diese Datei erneut.",
           L"An earlier import into %s was interrupted and could not be completed yet. No note is lost: the files are in that folder, in \"old\" and in \"vptransf.new\". Please close Vellumpad and start this file again.",
           L"Une importation précédente dans %s a été interrompue et n'a pas encore pu être terminée. Aucune note n'est perdue : les fichiers se trouvent dans ce dossier, dans \"old\" et dans \"vptransf.new\". Veuillez fermer Vellumpad et relancer ce fichier.",
           L"Wcześniejszy import do %s został przerwany i nie mógł jeszcze zostać dokończony. Żadna notatka nie zginęła: pliki są w tym folderze, w \"old\" i w \"vptransf.new\". Zamknij program Vellumpad i uruchom ten plik ponownie.",
           L"Een eerdere import naar %s is onderbroken en kon nog niet worden voltooid. Er is geen notitie verloren: de bestanden staan in die map, in \"old\" en in \"vptransf.new\". Sluit Vellumpad en start dit bestand opnieuw.",
           L"En tidigare import till %s avbröts och kunde inte slutföras ännu. Ingen anteckning har gått förlorad: filerna finns i den mappen, i \"old\" och i \"vptransf.new\". Stäng Vellumpad och starta den här filen igen.",
           L"Una importación anterior en %s se interrumpió y aún no se ha podido completar. No se ha perdido ninguna nota: los archivos están en esa carpeta, en \"old\" y en \"vptransf.new\". Cierre Vellumpad y vuelva a iniciar este archivo.",
           L"Un import anterior în %s a fost întrerupt și nu a putut fi încă finalizat. Nicio notiță nu s-a pierdut: fișierele sunt în acel dosar, în \"old\" și în \"vptransf.new\". Închideți Vellumpad și porniți din nou acest fișier."}},
    {124, {L"Der Import ist fehlgeschlagen und konnte nicht rückgängig gemacht werden (%s). Der Notizordner ist halb umgestellt: Einige Notizen sind schon die importierten. Es ist keine Notiz verloren: Die bisherigen Notizen und Einstellungen liegen im Ordner \"old\" des Notizordners, die noch nicht übernommenen in \"vptransf.new\". Bitte beenden Sie Vellumpad und starten Sie diese Datei erneut, um den Import abzuschließen.",
           L"The import failed and could not be undone (%s). The notes folder is half switched: some notes are already the imported ones. No note is lost: the previous notes and settings are in the notes folder's folder \"old\", the ones not moved in yet in \"vptransf.new\". Please close Vellumpad and start this file again to complete the import.",
           L"L'importation a échoué et n'a pas pu être annulée (%s). Le dossier des notes est à moitié basculé : certaines notes sont déjà celles importées. Aucune note n'est perdue : les notes et paramètres précédents se trouvent dans le dossier \"old\" du dossier des notes, celles pas encore déplacées dans \"vptransf.new\". Veuillez fermer Vellumpad et relancer ce fichier pour terminer l'importation.",
           L"Import nie powiódł się i nie mógł zostać cofnięty (%s). Folder notatek jest przełączony tylko częściowo: niektóre notatki są już zaimportowane. Żadna notatka nie zginęła: dotychczasowe notatki i ustawienia są w folderze \"old\" folderu notatek, jeszcze nieprzeniesione w \"vptransf.new\". Zamknij program Vellumpad i uruchom ten plik ponownie, aby dokończyć import.",
           L"Het importeren is mislukt en kon niet ongedaan worden gemaakt (%s). De notitiemap is half omgezet: sommige notities zijn al de geïmporteerde. Er is geen notitie verloren: de vorige notities en instellingen staan in de map \"old\" van de notitiemap, de nog niet verplaatste in \"vptransf.new\". Sluit Vellumpad en start dit bestand opnieuw om het importeren te voltooien.",
           L"Importen misslyckades och kunde inte ångras (%s). Anteckningsmappen är halvt omställd: vissa anteckningar är redan de importerade. Ingen anteckning har gått förlorad: de tidigare anteckningarna och inställningarna finns i anteckningsmappens mapp \"old\", de som ännu inte flyttats in i \"vptransf.new\". Stäng Vellumpad och starta den här filen igen för att slutföra importen.",
           L"La importación ha fallado y no se ha podido deshacer (%s). La carpeta de notas está cambiada a medias: algunas notas ya son las importadas. No se ha perdido ninguna nota: las notas y la configuración anteriores están en la carpeta \"old\" de la carpeta de notas, las que aún no se han movido en \"vptransf.new\". Cierre Vellumpad y vuelva a iniciar este archivo para completar la importación.",
           L"Importul a eșuat și nu a putut fi anulat (%s). Dosarul de notițe este comutat pe jumătate: unele notițe sunt deja cele importate. Nicio notiță nu s-a pierdut: notițele și setările anterioare sunt în dosarul \"old\" al dosarului de notițe, cele încă nemutate în \"vptransf.new\". Închideți Vellumpad și porniți din nou acest fișier pentru a finaliza importul."}},
};
// clang-format on

int LanguageIndex(int offset) {
    // Columns follow the order listed in Row: German 0, English 1, French 2, Polish 3, Dutch 4,
    // Swedish 5, Spanish 6, Romanian 7. English has no case of its own. Its offset, and any offset
    // not listed here, falls to the default and reads English. Example: lang::kFrench gives 2, so
    // id 108 reads "Annuler"; lang::kSwedish gives 5, so id 107 reads "Nästa >". Case labels must
    // be distinct constant expressions, so no two of these lang constants can share a value.
    switch (offset) {
        // German is column 0, the first string of every row.
        case lang::kGerman:
            return 0;
        case lang::kFrench:
            return 2;
        case lang::kPolish:
            return 3;
        case lang::kDutch:
            return 4;
        case lang::kSwedish:
            return 5;
        case lang::kSpanish:
            return 6;
        case lang::kRomanian:
            return 7;
        default:
            // Every return value lies in 0..7, so the index always stays inside text[8]. This
            // includes the fallback for offsets that match no case.
            return 1;
    }
}

}  // namespace

// Scans the rows one by one and stops at the first row whose id matches. languageOffset is used
// only through LanguageIndex, so an offset that is not known still produces English text rather
// than an empty result. The result is a new string owned by the caller.
std::wstring ImporterText(int id, int languageOffset, std::wstring_view s) {
    for (const Row& row : kTable) {
        // Rows with other ids are skipped. Only an exact id match is used; there is no nearest or
        // fallback id.
        if (row.id != id) continue;
        // Copies the constant literal into a std::wstring. The replacement below then edits this
        // copy and never the table's text, so the next call still sees the original "%s".
        std::wstring text = row.text[LanguageIndex(languageOffset)];
        // When s is empty nothing is replaced, and "%s" stays in the result as written. For
        // example, id 109 in English with no argument reads "The directory %s does not exist!".
        // Otherwise the search resumes at at + s.size(), just past the inserted text, so a "%s"
        // inside s is not expanded again and the loop ends. Example: id 109, English, s =
        // L"D:\Notes" gives "The directory D:\Notes does not exist!". The ids whose texts hold a
        // "%s" are 109, 114, 115, 116, 119, 120, 122, 123 and 124, each with one.
        if (!s.empty())
            for (size_t at = text.find(L"%s"); at != std::wstring::npos;
                 at = text.find(L"%s", at + s.size()))
                text.replace(at, 2, s);
        // Returns as soon as the matching row is found; later rows are never looked at.
        return text;
    }
    // Reached only when no row has the id. The result is then empty whatever the language, and
    // this is the only case in which the result is empty.
    return {};
}

}  // namespace vp
