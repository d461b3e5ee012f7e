// The simulator's help, which the window and the terminal show on F1 beside the PC screen: the
// goal, what the score means and every key, as on the pupils' sheet (docs/schueler.md).
#pragma once

#include <string_view>

namespace ui {

// Lines of at most 80 characters; the first is the title.
inline constexpr std::string_view kPupilHelp =
    "KALVANOR - Hilfe: ein Tag der Stromversorgung, Stunde für Stunde\n"
    "\n"
    "DAS ZIEL\n"
    "  Du verteilst die Last auf neun Kraftwerke. In jeder Stunde soll die\n"
    "  Gesamt-Leistung die Gesamt-Abnahme der nächsten Stunde decken, so billig\n"
    "  wie möglich. Der Tag läuft von 0 Uhr bis 24 Uhr.\n"
    "\n"
    "DIE SUMME (kleiner ist besser)\n"
    "  Summe = Kosten + Überdeckung + Unterdeckung.\n"
    "  Jedes fehlende MW zählt 60 je Stunde, jedes überschüssige MW 7 je Stunde.\n"
    "  Wer anläuft, kostet schon, bevor er liefert: vorausplanen!\n"
    "  Nach dem Tag zeigt das Programm deine Summe und die des besten Plans für\n"
    "  genau deinen Tag; 0 % Abstand heißt: so gut wie der beste Plan.\n"
    "\n"
    "DIE KRAFTWERKE  (Leistung höchstens, Kosten in GE pro kWh, Anlaufzeit)\n"
    "  KE Kernkraftwerk     1200 MW  10  läuft schon  am billigsten, regelt nicht\n"
    "  K1 Importkohle        300 MW  20  2 Stunden\n"
    "  K3 Kohle (alt)        600 MW  28  3 Stunden    teurer Anlauf\n"
    "  K2 heimische Kohle    600 MW  30  3 Stunden    muss Pflichtmenge verbrennen\n"
    "  OE Öl  / GA Gas       300 MW  32 / 35  2 Std.  teuer\n"
    "  GT Gasturbinen        300 MW  40  sofort da    sehr teuer, regelt nicht\n"
    "  PS Pumpspeicher       600 MW   0  -            Becken leeren oder pumpen (-)\n"
    "  LW Laufwasser          40 MW   0  -            33 bis 40 MW, nicht planbar\n"
    "  Ausfall: der Bildschirm zeigt \" S t ö r f a l l \" - sofort umplanen.\n"
    "DIE TASTEN\n"
    "  < > oder Pfeil links/rechts   anderes Kraftwerk wählen\n"
    "  V   Leistung planen: Zahl (bis 4 Zeichen, + - erlaubt), Rücktaste, Enter\n"
    "  V, dann großes A, Enter       das Kraftwerk regelt automatisch (\"AUTO\")\n"
    "  W   die Stunde laufen lassen (weiter zur nächsten Stunde)\n"
    "  G   Lastkurve als Grafik (dort Alt+H: drucken, M: zurück)\n"
    "  K   Kraftwerksübersicht als Grafik (M: zurück)\n"
    "  S   Tag speichern (1 bis 7 Buchstaben)   L   gespeicherten Tag laden\n"
    "  Esc im Speichern oder Laden: zurück, ohne zu speichern oder zu laden\n"
    "  Strg+C   Programm beenden, ohne zu speichern\n"
    "  F1   diese Hilfe (Esc oder F1: zurück)\n"
    "\n"
    "ACHTUNG BEIM GROSSEN A\n"
    "  Nur ein großes A schaltet AUTO ein; ein kleines a wird nicht angenommen.\n"
    "  AUTO geht nur für PS, GA, OE, K1, K2 und K3, und nur wenn das Kraftwerk\n"
    "  keine Anlaufzeit mehr hat, nicht ausgefallen ist und (beim PS) das Becken\n"
    "  nicht leer ist. Sonst plant das Programm 0 MW - ohne Meldung.\n"
    "  Nach Enter muss in der Zeile \"Geplante Auslastung\" AUTO stehen.\n"
    "\n"
    "AM ENDE DES TAGES\n"
    "  Speichere den Tag unter deinem Namen. Der Simulator hebt zusätzlich selbst\n"
    "  eine Kopie auf; verloren geht nichts.\n";

}  // namespace ui
