#include "wizard/help_text.h"

#include <array>

namespace velu::wizard {

namespace {

// Each section but the first begins with a blank and its heading line.
constexpr std::array<std::string_view, kHelpSections> kSections = {
    // 1: the welcome page, followed there by the licence.
    "Ce programme installe sur votre ordinateur des scripts pour le lecteur d'écran JAWS.\r\n"
    "Ses choix sont automatisés pour vous poser le moins de questions possible.\r\n"
    "Bien des réglages restent pourtant modifiables : avancez d'une page avec Entrée ou Alt+S, "
    "revenez avec Alt+P, et appuyez sur F1 sur chaque page pour en lire l'aide.\r\n",

    // 2: shown by no page.
    " Page de description\r\n",

    // 3: the action page.
    " Page des Opérations\r\n"
    "Choisissez dans la liste, avec les flèches haut et bas, l'opération à réaliser :\r\n"
    "1. Installer les fichiers : les fichiers du groupe de scripts sont écrits dans le dossier de "
    "JAWS choisi, leurs ajouts sont fusionnés dans le fichier Default.JSS, les scripts sont "
    "compilés et les noms des applications sont déclarés dans le fichier ConfigNames.ini.\r\n"
    "2. Installer les fichiers après la sauvegarde des anciens scripts : la même installation, "
    "mais chaque fichier déjà présent est d'abord copié dans le dossier « Bak » du dossier de "
    "destination.\r\n"
    "3. Copier les fichiers dans un dossier : une simple copie des fichiers dans le dossier de "
    "votre choix, sans compilation et sans rien changer à la configuration de JAWS.\r\n"
    "4. Retirer l'association du Default.JSS, proposée quand le paquet ajoute du code à ce "
    "fichier : retire du fichier Default.JSS les lignes que ce paquet y avait ajoutées, le "
    "recompile, et retire du fichier ConfigNames.ini les noms d'applications du paquet. Les "
    "fichiers de scripts installés restent en place, et les scripts sauvegardés dans « Bak » ne "
    "sont pas remis.\r\n"
    "Quand la case « Redémarer Jaws en fin d'opération » est cochée, le programme propose à la fin "
    "de relancer JAWS pour qu'il prenne les modifications en compte ; sinon elles seront actives "
    "à son prochain démarrage.\r\n",

    // 4: the target page.
    " Page du dossier\r\n"
    "Choisissez ici où vont les fichiers.\r\n"
    "Dans la liste des versions, choisissez la version de JAWS : celle qui fonctionne en ce moment "
    "est déjà choisie et porte la mention « en fonctionnement ». Appuyez ensuite sur Tab pour "
    "choisir la langue : chaque langue de JAWS a son propre dossier de paramètres, et le français "
    "est choisi d'avance quand cette version l'a.\r\n"
    "Pour mettre les fichiers ailleurs, choisissez « Choix d'un dossier » à la fin de la liste, "
    "puis appuyez sur Tab jusqu'au bouton « Parcourir » pour choisir le dossier.\r\n"
    "La case à cocher placée avant la liste, « Ajouter les dossier des \"paramètres partagés\" à la "
    "liste », est réservée aux utilisateurs expérimentés : elle ajoute à la liste les paramètres "
    "partagés de JAWS. Attention, ce qui est changé dans ces paramètres touche tous les "
    "utilisateurs de cet ordinateur.\r\n",

    // 5: the group page.
    " Page des groupes de fichiers\r\n"
    "Des différences entre les versions de JAWS, de l'application ou de Windows obligent parfois "
    "l'auteur à fournir plusieurs groupes de fichiers de scripts, chacun fait pour certaines "
    "versions.\r\n"
    "Choisissez dans la liste le groupe qui convient le mieux à votre ordinateur ; celui qui est "
    "fait pour le JAWS en fonctionnement est déjà choisi. Si aucun ne correspond à votre "
    "version de JAWS, essayez celui de la version immédiatement inférieure.\r\n",

    // 6: the file page.
    " La page des fichiers :\r\n"
    "La liste montre les fichiers à traiter ; seuls les fichiers cochés seront traités.\r\n"
    "La barre d'espace coche ou décoche le fichier sélectionné, et Ctrl+A les coche tous.\r\n"
    "Les fichiers sans mention sont nécessaires pour obtenir l'installation voulue par l'auteur ; "
    "ceux marqués « optionnel » ne le sont pas, et ne sont pas cochés au départ.\r\n"
    "Un fichier fait pour une seule langue de JAWS porte la mention « langue » suivie de cette "
    "langue : il remplace le fichier du même nom fait pour toutes les langues. La liste ne montre "
    "que les fichiers de la langue choisie et ceux faits pour toutes les langues ; une copie les "
    "contient tous, ceux de chaque langue dans un dossier à son nom.\r\n"
    "La touche Applications, Maj+F10 ou le bouton « Afficher menu contextuel » ouvrent le menu du "
    "fichier sélectionné : « Visualiser » affiche son contenu sans l'installer ; pour un script, "
    "« Ne pas compiler » et « Ne pas autoriser l'association avec le Default.JSS » écartent sa "
    "compilation ou l'ajout de son code au Default.JSS.\r\n"
    "Le champ Alias donne les noms des applications, séparés par des points-virgules, que JAWS "
    "associera à ces scripts dans le fichier ConfigNames.ini ; vous pouvez le modifier.\r\n"
    "Si le paquet a des fichiers protégés, Alt+F2 demande le mot de passe qui les fait apparaître "
    "dans la liste.\r\n",

    // 7: the progress page.
    " La page d'installation :\r\n"
    "Cette page résume ce qui va être fait : le groupe de scripts, le dossier de destination et "
    "l'opération choisie. Si un script du paquet ajoute du code à une fonction de JAWS sensible à "
    "la sécurité, un avertissement le signale en arrivant sur la page.\r\n"
    "Le bouton d'action, nommé d'après l'opération (« Installer », « Copier » ou « Retirer »), "
    "lance les opérations : atteignez-le avec Tab et appuyez sur Espace ; la touche Entrée ne le "
    "déclenche pas. Le déroulement des opérations s'affiche sur cette page.\r\n"
    "À la fin, un message donne le résultat, et le bouton « Annuler », devenu « Fermer », quitte "
    "le programme.\r\n",
};

constexpr std::string_view kLicence =
    "\r\n"
    "---------------------------------------------------------------\r\n"
    "Licence d'utilisation de %1\r\n"
    "\r\n"
    "%1 est distribué sous la licence MIT. Elle porte sur ce programme d'installation, non sur les "
    "scripts qu'il installe, qui restent ceux de leur auteur. En voici les termes, présentés en "
    "français :\r\n"
    "1. Toute personne qui obtient une copie de %1 et de sa documentation peut l'utiliser "
    "gratuitement et sans restriction.\r\n"
    "2. Vous pouvez le copier, le publier et le distribuer, gratuitement ou en vendant des "
    "copies.\r\n"
    "3. Vous pouvez le modifier, l'intégrer à d'autres logiciels et en accorder des "
    "sous-licences.\r\n"
    "4. Une seule condition : l'avis de droit d'auteur ci-dessous et la présente autorisation "
    "doivent figurer dans toute copie ou partie importante du logiciel.\r\n"
    "5. Le logiciel est fourni « tel quel », sans garantie d'aucune sorte, expresse ou implicite, "
    "notamment sans garantie de qualité marchande, d'adéquation à un usage particulier ou "
    "d'absence de contrefaçon.\r\n"
    "6. En aucun cas les auteurs ou les titulaires du droit d'auteur ne pourront être tenus "
    "responsables d'une réclamation, d'un dommage ou de toute autre obligation, que ce soit dans "
    "le cadre d'un contrat, d'un délit ou autrement, découlant du logiciel, de son utilisation "
    "ou d'autres usages qui en sont faits.\r\n"
    "7. Seul le texte anglais original de la licence MIT, le fichier LICENSE du code source de "
    "%1, fait foi ; ce texte-ci n'en est qu'une présentation en français.\r\n"
    "\r\n"
    "Copyright © 2026 l'équipe VeLu\r\n";

constexpr std::string_view kMakerNotice = "\r\n\r\nVeLu, © 2026 l'équipe VeLu.";

}  // namespace

std::string_view HelpSection(int number) {
  if (number < 1 || number > kHelpSections) return {};
  return kSections[static_cast<std::size_t>(number - 1)];
}

std::string_view LicenceText() { return kLicence; }

std::string_view MakerNotice() { return kMakerNotice; }

}  // namespace velu::wizard
