#!/bin/sh
# A signed installer reads back exactly its own records and its signature still verifies; a
# signed stub gives an installer that can be signed and verified in its turn.
#   velupack_sign_test.sh VELUPACK WORKDIR MANIFEST
# Builds a tiny PE with the MinGW compiler as the stub, packs MANIFEST onto it, signs the result
# with osslsigncode and a throw-away self-signed certificate, then compares what velupack reads
# from the signed and the unsigned installer. Exit 77 (skipped) when a tool is missing.
set -eu
velupack=$1
work=$2
manifest=$3
for tool in osslsigncode openssl x86_64-w64-mingw32-gcc; do
  command -v "$tool" >/dev/null 2>&1 || { echo "skipped: $tool not installed"; exit 77; }
done
rm -rf "$work"
mkdir -p "$work"
cd "$work"

printf 'int main(void) { return 0; }\n' > stub.c
x86_64-w64-mingw32-gcc -Os -s -o stub.exe stub.c
"$velupack" build "$manifest" -o Setup.exe --stub stub.exe >/dev/null

openssl req -x509 -newkey rsa:2048 -nodes -keyout key.pem -out cert.pem -days 2 \
  -subj "/CN=VeLu test signer" >/dev/null 2>&1
osslsigncode sign -certs cert.pem -key key.pem -n "VeLu test" -h sha256 \
  -in Setup.exe -out Signed.exe >/dev/null

# Signing appended a certificate table: the file grew, the records must not.
[ "$(wc -c < Signed.exe)" -gt "$(wc -c < Setup.exe)" ] || { echo "FAIL: signing added nothing"; exit 1; }
# The records, not the signature line, must be the same.
"$velupack" inspect Setup.exe | sed 1d | grep -v '^  Signature:' > unsigned.txt
"$velupack" inspect Signed.exe | sed 1d | grep -v '^  Signature:' > signed.txt
"$velupack" inspect Setup.exe | grep -q '^  Signature: none' || { echo "FAIL: unsigned installer not shown so"; exit 1; }
"$velupack" inspect Signed.exe | grep -q '^  Signature: certificate table of [0-9]* bytes at' \
  || { echo "FAIL: the signature is not shown"; exit 1; }
if ! cmp -s unsigned.txt signed.txt; then
  echo "FAIL: the signed installer reads differently"
  diff unsigned.txt signed.txt || true
  exit 1
fi
"$velupack" verify Signed.exe >/dev/null || { echo "FAIL: files of the signed installer do not read back"; exit 1; }
"$velupack" extract Signed.exe out --password 'Clé-2024' >/dev/null

# The signature is intact: our payload sits inside the signed range.
if ! osslsigncode verify -CAfile cert.pem -in Signed.exe > verify.txt 2>&1; then
  echo "FAIL: osslsigncode verify"
  cat verify.txt
  exit 1
fi
# A signed stub: its certificate table is left out, and the installer signs and verifies.
osslsigncode sign -certs cert.pem -key key.pem -n "VeLu test" -h sha256 \
  -in stub.exe -out SignedStub.exe >/dev/null
"$velupack" build "$manifest" -o FromSigned.exe --stub SignedStub.exe > build.txt
grep -q 'The stub was signed' build.txt || { echo "FAIL: no word about the stub's signature"; cat build.txt; exit 1; }
"$velupack" inspect FromSigned.exe | grep -q '^  Signature: none' || { echo "FAIL: the stub's table is still named"; exit 1; }
osslsigncode sign -certs cert.pem -key key.pem -n "VeLu test" -h sha256 \
  -in FromSigned.exe -out FromSignedSigned.exe >/dev/null
if ! osslsigncode verify -CAfile cert.pem -in FromSignedSigned.exe > verify2.txt 2>&1; then
  echo "FAIL: osslsigncode verify of the installer built from a signed stub"
  cat verify2.txt
  exit 1
fi
"$velupack" inspect FromSignedSigned.exe | sed 1d | grep -v '^  Signature:' > fromsigned.txt
cmp -s unsigned.txt fromsigned.txt || { echo "FAIL: built from the signed stub, it reads differently"; diff unsigned.txt fromsigned.txt; exit 1; }
echo "signed installer: records identical, files read back, signature verified; signed stub handled"
