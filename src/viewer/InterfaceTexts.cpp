/*
 * Holds the interface's hints and texts in nine languages, along with the language currently
 * chosen. Two static tables of TextRow give each hint control and each text slot one row, with one
 * entry per language. TInterfaceTexts keeps a working copy of every entry, starts it in English,
 * and on switchLanguage overwrites only the entries the new language defines. Static helpers read
 * the tables directly without touching the working copy, and map the numeric indexes 1 to 21 to
 * hint controls. Both tables are indexed by enumerator value, so their rows must stay in
 * HintControl and TextSlot order.
 */
#include "viewer/InterfaceTexts.h"

namespace orv {
namespace {

// One entry's texts in every language: English, Spanish, French, German,
// Portuguese, Dutch, Italian, Turkish, Brazilian Portuguese. A null text
// leaves the entry as the language before set it.
struct TextRow {
  // The control's or slot's name, which controlName and slotName return.
  const char* name;
  // One entry per language, indexed the same way as kLanguageNames; a null entry means the
  // language defines no text here.
  const char* texts[kLanguageCount];
};

// In the order of HintControl.
constexpr TextRow kHints[kHintControlCount] = {
    {"cmdSaveToPDF",
     {"Save to PDF", "Guardar como PDF", "Économiser au PDF", "Als PDF speichern", "Excepto ao PDF",
      "Bewaren naar PDF", "Risparmi al PDF", "PDF olarak sakla", "Salvar como PDF"}},
    {"cmdPrintReport",
     {"Print Report", "Imprimir informe", "Rapport d'Impression", "Drucken", "Relatório Da Cópia",
      "Het Rapport afdrukken", "Rapporto Della Stampa", "Raporu bas", "Imprimir"}},
    {"cmdSaveAsImage",
     {"Save As Image", nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, "Salvar como imagem"}},
    {"cmdEmail",
     {"Email Report as PDF", "Enviar informe como PDF por correo", "Envoyer le rapport en PDF par e-mail",
      "Bericht als PDF per E-Mail senden", "Enviar relatório em PDF por e-mail", "Rapport als PDF e-mailen",
      "Invia il rapporto in PDF per e-mail", "Raporu PDF olarak e-postayla gönder",
      "Enviar relatório como PDF por e-mail"}},
    {"cmdActualSize",
     {"Actual Size", "Tamaño real", "Taille réelle", "Originalgröße", "Tamanho real", "Werkelijke grootte",
      "Dimensioni effettive", "Gerçek boyut", "Tamanho real"}},
    {"cmdFitInWindow",
     {"Fit in Window", "Ajustar a la ventana", "Ajuster à la fenêtre", "An Fenster anpassen", "Ajustar à janela",
      "Aanpassen aan venster", "Adatta alla finestra", "Pencereye sığdır", "Ajustar à janela"}},
    {"cmdFitToWidth",
     {"Fit to Width", "Ajustar al ancho", "Ajuster à la largeur", "An Breite anpassen", "Ajustar à largura",
      "Aanpassen aan breedte", "Adatta alla larghezza", "Genişliğe sığdır", "Ajustar à largura"}},
    {"cmdZoomIn",
     {"Zoom In", "Acercar", "Bourdonnement Dedans", "Vergrößern", "Zumbido Dentro", "Inzoemen", "Zoom Dentro",
      "Büyüt", "Aumentar zoom"}},
    {"cmdZoomOut",
     {"Zoom Out", "Alejar", "Zoom arrière", "Verkleinern", "Reduzir", "Uitzoemen", "Riduci", "Küçült",
      "Diminuir zoom"}},
    {"txtPageSize",
     {"Page Size", "Tamaño de página", "Format de page", "Seitengröße", "Tamanho da página", "Paginaformaat",
      "Dimensioni pagina", "Sayfa boyutu", "Tamanho da página"}},
    {"cmdFirstPage",
     {"First Page", "Primera página", "Première page", "Erste Seite", "Primeira página", "Eerste pagina",
      "Prima pagina", "İlk sayfa", "Primeira página"}},
    {"cmdPriorPage",
     {"Prior Page", "Página anterior", "Page précédente", "Vorherige Seite", "Página anterior", "Vorige pagina",
      "Pagina precedente", "Önceki sayfa", "Página anterior"}},
    {"cmdNextPage",
     {"Next Page", "Página siguiente", "Page suivante", "Nächste Seite", "Página seguinte", "Volgende pagina",
      "Pagina successiva", "Sonraki sayfa", "Próxima página"}},
    {"cmdLastPage",
     {"Last Page", "Última página", "Dernière page", "Letzte Seite", "Última página", "Laatste pagina",
      "Ultima pagina", "Son sayfa", "Última página"}},
    {"txtPagePosition",
     {"Page Number", "Número de página", "Numéro de page", "Seitenzahl", "Número da página", "Paginanummer",
      "Numero di pagina", "Sayfa numarası", "Número da página"}},
    {"txtScale",
     {"Zoom Scale in Percent", "Escala del zoom en porcentaje", "Facteur de zoom en pourcentage",
      "Zoomfaktor in Prozent", "Escala do zoom em percentagem", "Zoomfactor in procenten",
      "Fattore di zoom in percentuale", "Yüzde olarak yakınlaştırma oranı", "Escala do zoom em porcentagem"}},
    {"cmdZoomPreview",
     {"Zoom Scale Dropdown", "Lista de escalas de zoom", "Liste des facteurs de zoom", "Zoomfaktor auswählen",
      "Lista de escalas de zoom", "Zoomfactor kiezen", "Elenco dei fattori di zoom", "Yakınlaştırma oranı listesi",
      "Lista de escalas de zoom"}},
    {"PagePosScrollbar",
     {"High Speed Page Position Control", "Desplazamiento rápido por las páginas", "Défilement rapide des pages",
      "Schnelle Seitenauswahl", "Deslocação rápida pelas páginas", "Snel door de pagina's bladeren",
      "Scorrimento rapido delle pagine", "Hızlı sayfa geçişi", "Rolagem rápida pelas páginas"}},
    {"cmdFind",
     {"Find  (SHIFT+Click to Clear)", "Buscar  (MAYÚS+clic para borrar)", "Rechercher  (MAJ+clic pour effacer)",
      "Suchen  (UMSCHALT+Klick zum Löschen)", "Procurar  (SHIFT+clique para limpar)",
      "Zoeken  (SHIFT+klik om te wissen)", "Trova  (MAIUSC+clic per cancellare)",
      "Bul  (Temizlemek için SHIFT+tıklama)", "Procurar  (SHIFT+clique para limpar)"}},
    {"cmdGrid",
     {"Display Grid", "Mostrar cuadrícula", "Afficher la grille", "Raster anzeigen", "Mostrar grelha",
      "Raster weergeven", "Mostra griglia", "Izgarayı göster", "Exibir grade"}},
    {"cmdHelp", {"Help", "Ayuda", "Aide", "Hilfe", "Ajuda", "Help", "Guida", "Yardım", "Ajuda"}},
    {"cmdNewPage",
     {"New Page", "Nueva página", "Nouvelle page", "Neue Seite", "Nova página", "Nieuwe pagina", "Nuova pagina",
      "Yeni sayfa", "Nova página"}},
    {"cmdDeletePage",
     {"Delete Page", "Eliminar página", "Supprimer la page", "Seite löschen", "Eliminar página",
      "Pagina verwijderen", "Elimina pagina", "Sayfayı sil", "Excluir página"}},
    {"cboPrinters", {"Printers", nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, "Impressoras"}},
    // English leaves the button's own text; only Brazilian Portuguese sets it.
    {"cmdAddWordDocument",
     {nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, "Adicionar documento"}},
};

// The English hint of a control no language has set yet.
constexpr const char* kAddDocumentHint = "Add Document";

// In the order of TextSlot.
constexpr TextRow kSlots[kTextSlotCount] = {
    {"strSubject", {"Subject", "Asunto", "Objet", "Betreff", "Assunto", "Onderwerp", "Oggetto", "Konu", "Assunto"}},
    {"strFind",
     {"Find", "Hallazgo", "Trouvaille", "Entdeckung", "Achado", "Vind", "Ritrovamento", "Bul", "Procurar"}},
    {"strFindTitle",
     {"Find Text", "Buscar texto", "Rechercher du texte", "Entdeckung-Text", "Procurar texto", "Tekst zoeken",
      "Trova testo", "Metin bul", "Procurar texto"}},
    {"strCancel",
     {"Cancel", "Cancelar", "Annuler", "Abbrechen", "Cancelar", "Annuleren", "Annulla", "İptal", "Cancelar"}},
    {"strCaseSensitive",
     {"Case Sensitive", "Distinguir mayúsculas y minúsculas", "Respecter la casse", "Groß-/Kleinschreibung beachten",
      "Diferenciar maiúsculas e minúsculas", "Hoofdlettergevoelig", "Maiuscole/minuscole",
      "Büyük/küçük harfe duyarlı", "Diferenciar maiúsculas e minúsculas"}},
    {"strMarkAll",
     {"Mark All", "Marcar todo", "Tout marquer", "Alle markieren", "Marcar tudo", "Alles markeren",
      "Evidenzia tutto", "Tümünü işaretle", "Marcar tudo"}},
    {"strZoom", {"Zoom", "Zoom", "Zoom", "Zoom", "Zoom", "Zoomen", "Zoom", "Yakınlaştır", "Zoom"}},
    {"strPdfOptionsTitle",
     {"PDF Document Options", "Opciones del documento PDF", "Options du document PDF", "PDF-Dokumentoptionen",
      "Opções do documento PDF", "PDF-documentopties", "Opzioni del documento PDF", "PDF belgesi seçenekleri",
      "Opções do documento PDF"}},
    {"strFileName",
     {"File Name", "Nombre de archivo", "Nom du fichier", "Dateiname", "Nome do ficheiro", "Bestandsnaam",
      "Nome file", "Dosya adı", "Nome do arquivo"}},
    {"strTitle", {"Title", "Título", "Titre", "Titel", "Título", "Titel", "Titolo", "Başlık", "Título"}},
    {"strAuthor", {"Author", "Autor", "Auteur", "Autor", "Autor", "Auteur", "Autore", "Yazar", "Autor"}},
    {"strKeywords",
     {"Keywords", "Palabras clave", "Mots clés", "Stichwörter", "Palavras-chave", "Trefwoorden", "Parole chiave",
      "Anahtar sözcükler", "Palavras-chave"}},
    {"strSave",
     {"Save", "Guardar", "Enregistrer", "Speichern", "Excepto", "Opslaan", "Salva", "Kaydet", "Excepto"}},
    // The two password labels read English in every language.
    {"strUserPassword",
     {"User Password", "User Password", "User Password", "User Password", "User Password", "User Password",
      "User Password", "User Password", "User Password"}},
    {"strOwnerPassword",
     {"Owner Password", "Owner Password", "Owner Password", "Owner Password", "Owner Password", "Owner Password",
      "Owner Password", "Owner Password", "Owner Password"}},
    {"strPagesPerSheet",
     {"Pages per s&heet", "Páginas por &hoja", "Pages par &feuille", "Seiten pro &Blatt", "Páginas por &folha",
      "Pagina's per &vel", "Pagine per &foglio", "&Yaprak başına sayfa", "Páginas por &folha"}},
    // The name of the archival standard reads the same in every language.
    {"strConformance", {"PDF/&A", "PDF/&A", "PDF/&A", "PDF/&A", "PDF/&A", "PDF/&A", "PDF/&A", "PDF/&A", "PDF/&A"}},
    {"strEmailEditorTitle",
     {"Email Message Editor", "Editor de mensajes de correo", "Éditeur de message électronique",
      "E-Mail-Nachricht bearbeiten", "Editor de mensagens de e-mail", "E-mailbericht bewerken",
      "Editor dei messaggi e-mail", "E-posta iletisi düzenleyicisi", "Editor de mensagens de e-mail"}},
    {"strFrom", {"From", "De", "De", "Von", "De", "Van", "Da", "Kimden", "De"}},
    {"strTo", {"&To", "&Para", "À", "&An", "&Para", "&Aan", "&A", "&Kime", "&Para"}},
    {"strAttachmentFileName",
     {"Attachment Filename", "Nombre del archivo adjunto", "Nom de la pièce jointe", "Name des Anhangs",
      "Nome do anexo", "Bestandsnaam van de bijlage", "Nome dell'allegato", "Ek dosyasının adı", "Nome do anexo"}},
    {"strPriority",
     {"&Priority", "&Prioridad", "&Priorité", "&Priorität", "&Prioridade", "&Prioriteit", "&Priorità", "&Öncelik",
      "&Prioridade"}},
    {"strReturnReceipt",
     {"Return &Receipt", "Acuse de &recibo", "Accusé de &réception", "&Lesebestätigung", "Aviso de &receção",
      "&Leesbevestiging", "Conferma di &lettura", "&Okundu bilgisi", "Confirmação de &leitura"}},
    {"strSend",
     {"Sen&d", "Envíe", "Envoyez", "Senden Sie", "Emita", "Verzend", "Trasmetta", "Gönder", "Enviar"}},
    // The find toolbar's captions exist in English and Brazilian Portuguese.
    {"strFindNext",
     {"Find next", nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, "Procurar próxima"}},
    {"strFindPrevious",
     {"Find previous", nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, "Procurar anterior"}},
    {"strHighlight", {"Highlight", nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, "Realçar"}},
    {"strMatchCase",
     {"Match case", nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, "Diferenciar maiúsculas"}},
    {"strNotFound",
     {"Not found", "No encontrado", "Introuvable", "Nicht gefunden", "Não encontrado", "Niet gevonden",
      "Non trovato", "Bulunamadı", "Não encontrado"}},
    {"strFindWrapped",
     {"Wrapped round the report", "Se dio la vuelta al informe", "Reprise à l'autre bout du rapport",
      "Am anderen Ende fortgesetzt", "Recomeçou na outra ponta", "Verder vanaf de andere kant",
      "Ripresa dall'altra estremità", "Diğer uçtan sürdürüldü", "Recomeçou na outra ponta"}},
    {"strShowHideToolbar",
     {"Show/Hide Toolbar", "Mostrar/ocultar barra de herramientas", "Afficher/masquer la barre d'outils",
      "Symbolleiste ein-/ausblenden", "Mostrar/ocultar barra de ferramentas", "Werkbalk tonen/verbergen",
      "Mostra/nascondi barra degli strumenti", "Araç çubuğunu göster/gizle", "Mostrar/ocultar barra de ferramentas"}},
    {"strDisplayPrinterMargins",
     {"Display Printer Margins", "Mostrar márgenes de impresora", "Afficher les marges de l'imprimante",
      "Druckerränder anzeigen", "Mostrar margens da impressora", "Printermarges weergeven",
      "Mostra margini della stampante", "Yazıcı kenar boşluklarını göster", "Exibir margens da impressora"}},
    {"strCopyPageToClipboard",
     {"Copy Page To Clipboard", "Copiar página al portapapeles", "Copier la page dans le presse-papiers",
      "Seite in die Zwischenablage kopieren", "Copiar página para a área de transferência",
      "Pagina naar klembord kopiëren", "Copia pagina negli appunti", "Sayfayı panoya kopyala",
      "Copiar página para a área de transferência"}},
    {"strAbout",
     {"About Orv Report Engine", "Acerca de Orv Report Engine", "À propos d'Orv Report Engine",
      "Über Orv Report Engine", "Acerca do Orv Report Engine", "Over Orv Report Engine",
      "Informazioni su Orv Report Engine", "Orv Report Engine hakkında", "Sobre o Orv Report Engine"}},
    {"strClassicToolbar",
     {"Classic Toolbar", "Barra de herramientas clásica", "Barre d'outils classique", "Klassische Symbolleiste",
      "Barra de ferramentas clássica", "Klassieke werkbalk", "Barra degli strumenti classica",
      "Klasik araç çubuğu", "Barra de ferramentas clássica"}},
    {"strThemeToolbar",
     {"XP Toolbar", "Barra de herramientas XP", "Barre d'outils XP", "XP-Symbolleiste", "Barra de ferramentas XP",
      "XP-werkbalk", "Barra degli strumenti XP", "XP araç çubuğu", "Barra de ferramentas XP"}},
    {"strLanguage", {"Language", "Idioma", "Langue", "Sprache", "Idioma", "Taal", "Lingua", "Dil", "Idioma"}},
    {"strUnitOfMeasure",
     {"Unit Of Measure", "Unidad de medida", "Unité de mesure", "Maßeinheit", "Unidade de medida", "Maateenheid",
      "Unità di misura", "Ölçü birimi", "Unidade de medida"}},
    {"strInches",
     {"Inches", "Pulgadas", "Pouces", "Zoll", "Polegadas", "Inch", "Pollici", "İnç", "Polegadas"}},
    {"strCentimetres",
     {"Centimeters", "Centímetros", "Centimètres", "Zentimeter", "Centímetros", "Centimeter", "Centimetri",
      "Santimetre", "Centímetros"}},
    {"strMillimetres",
     {"Millimeters", "Milímetros", "Millimètres", "Millimeter", "Milímetros", "Millimeter", "Millimetri",
      "Milimetre", "Milímetros"}},
    {"strShowTips",
     {"Show Tips", "Mostrar sugerencias", "Afficher les info-bulles", "QuickInfos anzeigen", "Mostrar dicas",
      "Tips weergeven", "Mostra suggerimenti", "İpuçlarını göster", "Mostrar dicas"}},
    // "3 of 9" in the page box: %1 the page, %2 the count.
    {"strPageOf",
     {"%1 of %2", "%1 de %2", "%1 sur %2", "%1 von %2", "%1 de %2", "%1 van %2", "%1 di %2", "%1 / %2", "%1 de %2"}},
    {"strDeletePage",
     {"Delete Page", "Eliminar página", "Supprimer la page", "Seite löschen", "Eliminar página",
      "Pagina verwijderen", "Elimina pagina", "Sayfayı sil", "Excluir página"}},
    {"strDeletePageQuestion",
     {"Delete page %1 of %2? It cannot be brought back.", "¿Eliminar la página %1 de %2? No se podrá recuperar.",
      "Supprimer la page %1 sur %2 ? Elle ne pourra pas être récupérée.",
      "Seite %1 von %2 löschen? Sie kann nicht wiederhergestellt werden.",
      "Eliminar a página %1 de %2? Não poderá ser recuperada.",
      "Pagina %1 van %2 verwijderen? Dit kan niet ongedaan worden gemaakt.",
      "Eliminare la pagina %1 di %2? Non potrà essere recuperata.",
      "%2 sayfadan %1. sayfa silinsin mi? Geri getirilemez.",
      "Excluir a página %1 de %2? Ela não poderá ser recuperada."}},
    {"strPageRange",
     {"Page Range", "Intervalo de páginas", "Étendue de pages", "Seitenbereich", "Intervalo de páginas",
      "Paginabereik", "Intervallo di pagine", "Sayfa aralığı", "Intervalo de páginas"}},
    {"strAll", {"All", "Todas", "Toutes", "Alle", "Todas", "Alle", "Tutte", "Tümü", "Todas"}},
    {"strCurrentPage",
     {"Current Page", "Página actual", "Page actuelle", "Aktuelle Seite", "Página atual", "Huidige pagina",
      "Pagina corrente", "Geçerli sayfa", "Página atual"}},
    {"strPagesFrom",
     {"Pages From", "Páginas desde", "Pages de", "Seiten von", "Páginas de", "Pagina's van", "Pagine da",
      "Başlangıç sayfası", "Páginas de"}},
    {"strPagesTo", {"To", "Hasta", "À", "Bis", "Até", "Tot", "A", "Bitiş", "Até"}},
    {"strOpenAfterCreate",
     {"Open After Create", "Abrir después de crear", "Ouvrir après la création", "Nach dem Erstellen öffnen",
      "Abrir depois de criar", "Openen na maken", "Apri dopo la creazione", "Oluşturduktan sonra aç",
      "Abrir após criar"}},
    {"strCompress",
     {"Compress", "Comprimir", "Compresser", "Komprimieren", "Comprimir", "Comprimeren", "Comprimi", "Sıkıştır",
      "Compactar"}},
    {"strOutlineEmpty",
     {"This report has no outline yet: its headings and bookmarks will show here.",
      "Este informe aún no tiene esquema: sus títulos y marcadores aparecerán aquí.",
      "Ce rapport n'a pas encore de plan : ses titres et signets s'afficheront ici.",
      "Dieser Bericht hat noch keine Gliederung: Überschriften und Lesezeichen erscheinen hier.",
      "Este relatório ainda não tem estrutura: os títulos e marcadores aparecerão aqui.",
      "Dit rapport heeft nog geen overzicht: koppen en bladwijzers verschijnen hier.",
      "Questo rapporto non ha ancora una struttura: titoli e segnalibri compariranno qui.",
      "Bu raporun henüz bir ana hattı yok: başlıkları ve yer imleri burada görünecek.",
      "Este relatório ainda não tem estrutura: os títulos e marcadores aparecerão aqui."}},
    {"strPlacePictureAt",
     {"Place Picture at:", "Colocar imagen en:", "Placer l'image à :", "Bild platzieren bei:", "Colocar imagem em:",
      "Afbeelding plaatsen op:", "Posiziona immagine in:", "Resmi yerleştir:", "Posicionar imagem em:"}},
    {"strLeftTop",
     {"Left, Top:", "Izquierda, arriba:", "Gauche, haut :", "Links, oben:", "Esquerda, topo:", "Links, boven:",
      "Sinistra, alto:", "Sol, üst:", "Esquerda, topo:"}},
    {"strWidthHeight",
     {"Width, Height:", "Ancho, alto:", "Largeur, hauteur :", "Breite, Höhe:", "Largura, altura:",
      "Breedte, hoogte:", "Larghezza, altezza:", "Genişlik, yükseklik:", "Largura, altura:"}},
    {"strNotes", {"Notes", "Notas", "Notes", "Notizen", "Notas", "Notities", "Note", "Notlar", "Notas"}},
};

// SetReportEngineText's indexes 1..21; 4 and 9 both name the actual size hint.
constexpr HintControl kIndexedHints[21] = {
    HintControl::cmdSaveToPDF,    HintControl::cmdPrintReport,   HintControl::cmdEmail,
    HintControl::cmdActualSize,   HintControl::cmdFitInWindow,   HintControl::cmdFitToWidth,
    HintControl::cmdZoomIn,       HintControl::cmdZoomOut,       HintControl::cmdActualSize,
    HintControl::txtPageSize,     HintControl::cmdFirstPage,     HintControl::cmdPriorPage,
    HintControl::cmdNextPage,     HintControl::cmdLastPage,      HintControl::txtPagePosition,
    HintControl::txtScale,        HintControl::cmdZoomPreview,   HintControl::PagePosScrollbar,
    HintControl::cmdFind,         HintControl::cmdGrid,          HintControl::cmdHelp,
};

// The languages by index, in English and in themselves.
constexpr const char* kLanguageNames[kLanguageCount] = {
    "English", "Spanish", "French", "German", "Portuguese", "Dutch", "Italian", "Turkish", "Brazilian Portuguese",
};
// The language names as written in each language, returned by languageOwnName. The index order is
// the same as kLanguageNames and the text tables.
constexpr const char* kLanguageOwnNames[kLanguageCount] = {
    "English",   "Español",  "Français", "Deutsch", "Português", "Nederlands",
    "Italiano",  "Türkçe",   "Português (Brasil)",
};

// The single lookup every other function uses: it returns a row's text for one language, or
// nothing.
std::optional<QString> textOf(const TextRow& row, int32_t language)
{
  // An index outside 0 to kLanguageCount - 1 and a null entry both give nullopt, so callers handle
  // a bad language and a missing translation in the same way.
  if (language < 0 || language >= kLanguageCount || !row.texts[language]) return std::nullopt;
  return QString::fromUtf8(row.texts[language]);
}

} // namespace

// The working copy starts fully in English, so every entry has text before any language is chosen.
TInterfaceTexts::TInterfaceTexts() {
  // cmdAddWordDocument is the only hint row without an English entry, so it starts as the fallback
  // hint from englishHint.
  for (int i = 0; i < kHintControlCount; ++i) hints_[size_t(i)] = englishHint(HintControl(i));
  // Every text slot row has an English entry, so each slot starts with its English text.
  for (int i = 0; i < kTextSlotCount; ++i) texts_[size_t(i)] = englishText(TextSlot(i));
}

// Returns false for an out-of-range index and leaves the language and all entries untouched.
bool TInterfaceTexts::switchLanguage(int32_t index) {
  if (index < 0 || index >= kLanguageCount) return false;
  // language_ is recorded before the copy is updated. The update itself cannot fail, so the index
  // and the texts always agree afterwards.
  language_ = index;
  // Entries the new language leaves null keep whatever the previous language set. For example,
  // going from Brazilian Portuguese (8) to Spanish (1) keeps "Procurar próxima" for strFindNext,
  // because Spanish has no entry for it.
  for (int i = 0; i < kHintControlCount; ++i)
    if (std::optional<QString> text = textOf(kHints[i], index)) hints_[size_t(i)] = *text;
  // The same holds for hints. Switching back to English restores every hint except
  // cmdAddWordDocument: English has no entry for it, so it keeps "Adicionar documento" once
  // Brazilian Portuguese has set it.
  for (int i = 0; i < kTextSlotCount; ++i)
    if (std::optional<QString> text = textOf(kSlots[i], index)) texts_[size_t(i)] = *text;
  return true;
}

// A static table lookup that ignores the working copy and the current language. It gives nullopt
// for a bad language index or a null entry. The control must be a valid HintControl, since its
// value indexes kHints directly.
std::optional<QString> TInterfaceTexts::languageHint(int32_t index, HintControl control) {
  return textOf(kHints[int(control)], index);
}

// The text slot counterpart of languageHint. It gives nullopt for a bad index or a null entry, and
// the slot must be a valid TextSlot.
std::optional<QString> TInterfaceTexts::languageText(int32_t index, TextSlot slot) {
  return textOf(kSlots[int(slot)], index);
}

QString TInterfaceTexts::englishHint(HintControl control) {
  // Rows without an English hint, which in this table means only cmdAddWordDocument, fall back to
  // kAddDocumentHint.
  return textOf(kHints[int(control)], 0).value_or(QString::fromUtf8(kAddDocumentHint));
}

// The optional is dereferenced without a check, which relies on every kSlots row having an English
// text.
QString TInterfaceTexts::englishText(TextSlot slot) { return *textOf(kSlots[int(slot)], 0); }

// Returns the table's name for the control, which matches the object names the toolbar uses.
const char* TInterfaceTexts::controlName(HintControl control) { return kHints[int(control)].name; }

const char* TInterfaceTexts::slotName(TextSlot slot) { return kSlots[int(slot)].name; }

// An index outside 0 to kLanguageCount - 1 gives nullptr, so callers must check before using the
// result as a string.
const char* TInterfaceTexts::languageName(int32_t index) {
  return index >= 0 && index < kLanguageCount ? kLanguageNames[index] : nullptr;
}

// Out of range gives an empty QString rather than null, so the result can be shown as it is.
QString TInterfaceTexts::languageOwnName(int32_t index) {
  return index >= 0 && index < kLanguageCount ? QString::fromUtf8(kLanguageOwnNames[index]) : QString();
}

// Indexes 1 to 21 map in order onto kIndexedHints. For example, 3 gives cmdEmail, and both 4 and 9
// give cmdActualSize. Hints not listed, such as cmdSaveAsImage, have no index.
std::optional<HintControl> TInterfaceTexts::hintForIndex(int indexId) {
  // 0, negative values and anything above 21 give nullopt instead of reading outside the 21-entry
  // array.
  if (indexId < 1 || indexId > 21) return std::nullopt;
  // The table is zero-based, so index 1 reads element 0.
  return kIndexedHints[indexId - 1];
}

} // namespace orv
