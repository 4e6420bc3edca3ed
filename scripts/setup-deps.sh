#!/usr/bin/env bash
# Installs what the build and the tests need, from Debian's packages only. Quiet and quick when
# everything is there already.
set -euo pipefail
packages=(
  cmake make g++ gcc clang libclang-rt-14-dev
  g++-mingw-w64-x86-64-posix g++-mingw-w64-i686-posix binutils-mingw-w64-x86-64 binutils-mingw-w64-i686
  wine64 xvfb openbox xdotool x11-utils imagemagick
  googletest libgtest-dev libgmock-dev libbenchmark-dev nettle-dev
  osslsigncode openssl locales python3
)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq
  apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
fi
# French messages in Wine ("Oui" / "Non") need the locale.
if ! locale -a 2>/dev/null | grep -qi '^fr_FR\.utf8$'; then
  localedef -i fr_FR -f UTF-8 fr_FR.UTF-8
fi
