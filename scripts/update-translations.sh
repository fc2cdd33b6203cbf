#!/usr/bin/env bash
# Brings the English translation (resources/translations/glintra_en.ts) up to
# date with the texts in the code: new texts come in unfinished, texts gone from
# the code go. Translate the unfinished ones (Qt Linguist, or by hand: fill the
# <translation> and drop its type="unfinished").
# With --check it changes nothing and fails, naming them, when a text in the
# code has no finished English translation, or when a Russian string in the
# code is no text of the translation at all (it never went through tr()).
# LUPDATE and LRELEASE name the tools; by default Qt 6's own.
set -euo pipefail
cd "$(dirname "$0")/.."

TS=resources/translations/glintra_en.ts
bins=$(qtpaths6 --query QT_HOST_BINS 2>/dev/null || echo /usr/lib/qt6/bin)
LUPDATE=${LUPDATE:-$bins/lupdate}
LRELEASE=${LRELEASE:-$bins/lrelease}
for tool in "$LUPDATE" "$LRELEASE"; do
  [ -x "$tool" ] || { echo "missing $tool: run scripts/install-deps.sh" >&2; exit 1; }
done
# No line numbers in the file: edits elsewhere in the code leave it alone.
update() { "$LUPDATE" -silent -locations none -no-obsolete -source-language ru -target-language en src -ts "$1"; }

if [ "${1:-}" != --check ]; then
  update "$TS"
  exit 0
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp "$TS" "$work/glintra_en.ts"
update "$work/glintra_en.ts"
report=$("$LRELEASE" "$work/glintra_en.ts" -qm "$work/glintra_en.qm" 2>&1)
echo "$report"
unfinished=$(sed -n 's/.*finished and \([0-9]*\) unfinished.*/\1/p' <<<"$report")
ignored=$(sed -n 's/.*Ignored \([0-9]*\) untranslated.*/\1/p' <<<"$report")
[ -n "$unfinished" ] || { echo "no report from lrelease" >&2; exit 1; }
status=0
if [ "$unfinished" -ne 0 ] || [ "${ignored:-0}" -ne 0 ]; then
  echo "Texts without a finished English translation:" >&2
  if command -v xmllint >/dev/null; then
    xmllint --xpath '//message[translation/@type="unfinished" or not(translation/text())]/source/text()' \
      "$work/glintra_en.ts" 2>/dev/null | sed 's/^/  /' >&2 || true
    echo >&2
  fi
  echo "Run scripts/update-translations.sh and translate them in $TS." >&2
  status=1
fi
mapfile -t sources < <(find src -name '*.cpp' -o -name '*.h' | sort)
if ! untranslatable=$(perl - "$work/glintra_en.ts" "${sources[@]}" <<'PERL'
# Russian string literals of the code (adjacent pieces joined) that are no
# source text of the translation.
use strict; use warnings;
binmode STDOUT, ':encoding(UTF-8)';
my $ts = shift @ARGV;
open my $fh, '<:encoding(UTF-8)', $ts or die "$ts: $!";
my %sources;
my $all = do { local $/; <$fh> };
while ($all =~ m{<source>(.*?)</source>}gs) {
    my $s = $1;
    $s =~ s/&lt;/</g; $s =~ s/&gt;/>/g; $s =~ s/&quot;/"/g; $s =~ s/&apos;/'/g; $s =~ s/&amp;/&/g;
    $sources{$s} = 1;
}
my $bad = 0;
for my $file (@ARGV) {
    open my $in, '<:encoding(UTF-8)', $file or die "$file: $!";
    my $code = do { local $/; <$in> };
    my ($text, $line, $end);
    my $flush = sub {
        if (defined $text && $text =~ /\p{Cyrillic}/ && !$sources{$text}) {
            print "  $file:$line: \"$text\"\n";
            $bad = 1;
        }
        undef $text;
    };
    while ($code =~ m{"((?:[^"\\\n]|\\.)*)"|//[^\n]*|/\*.*?\*/|'(?:[^'\\\n]|\\.)*'}gs) {
        my ($start, $stop) = ($-[0], $+[0]);
        if (defined $1) {
            my $piece = $1;
            my %escapes = (n => "\n", t => "\t");
            $piece =~ s/\\(.)/exists $escapes{$1} ? $escapes{$1} : $1/ge;
            if (defined $text && substr($code, $end, $start - $end) =~ /^\s*$/) {
                $text .= $piece;
            } else {
                $flush->();
                $text = $piece;
                $line = 1 + (substr($code, 0, $start) =~ tr/\n//);
            }
            $end = $stop;
        } elsif (defined $text && substr($code, $end, $start - $end) !~ /^\s*$/) {
            $flush->();
        }
    }
    $flush->();
}
exit $bad;
PERL
); then
  echo "Russian strings that no tr() carries (wrap them in tr(), or QT_TRANSLATE_NOOP where they are defined):" >&2
  echo "$untranslatable" >&2
  status=1
fi
exit $status
