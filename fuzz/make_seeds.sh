#!/usr/bin/env bash
# make_seeds.sh OUT: writes the seed inputs of every fuzz target into OUT/<target>/, from the
# test fixtures (tests/data/), the data files shipped beside the program (data/) and a few
# hand-written inputs, and into OUT/whole/<target>/ inputs too long to be fuzzed at speed, run
# once each as they are. Each target's input format is described at the top of its source.
set -euo pipefail
out=$1
root=$(cd "$(dirname "$0")/.." && pwd)
targets=(list_reader_fuzzer coefficients_fuzzer locations_fuzzer series_fuzzer place_input_fuzzer picture_fuzzer
    viewer_text_fuzzer fixed_format_fuzzer
    residual_model_fuzzer)
rm -rf "${out:?}/whole"
for t in "${targets[@]}"; do
    rm -rf "${out:?}/$t"
    mkdir -p "$out/$t"
done

seed() { # seed TARGET NAME: stdin becomes OUT/TARGET/NAME
    cat >"$out/$1/$2"
}
seed_whole() { # seed_whole TARGET NAME: stdin becomes OUT/whole/TARGET/NAME
    mkdir -p "$out/whole/$1"
    cat >"$out/whole/$1/$2"
}

# --- Hand-written inputs -------------------------------------------------------------------------
help_points=$'      02\r\n      -45.2   -7.2    120  Nome do posto1\r\n      -35.8 -10.7  1200  Nome do posto2\r\n'
stations=$'3\r\n-44.1 -2.5 24 82280 1 São Luís\r\n-42.8 -5.05 74.4 82578 2 Teresina\r\n-43.0 -9.1 400 0 0 Posto com nome longo\r\n'
coef_line() { # coef_line TAG BASE
    printf '%s %s 0.1 -0.02 0.003 0.0001 -0.0002 1E-7 0.00003 -0.000001 0.0000002 %s\r\n' "$1" "$2" "$2"
}
coefficients=$(for m in JAN FEV MAR ABR MAI JUN JUL AGO SET OUT NOV DEZ; do coef_line "$m" 25.5; done)
anomalies=$'4\r\n0.5 1950 1\r\n-0.25 1950 2\r\n  1.75   1999  12\r\n0 2000 6\r\n'

printf 'nnnnt nnnnt\n%s' "$help_points" | seed list_reader_fuzzer help_points
printf 'kiiii\n%s' "$stations" | seed list_reader_fuzzer stations
printf '3nnnnnnnnnnn3nnnnnnnnnnn3\n%s' "$coefficients" | seed list_reader_fuzzer coefficients
printf '\n1 2 3   \r\n456 7\r\n\r\n  \r\n-0.5 .5 -.5 1e3\tfim\n' | seed list_reader_fuzzer raw_after_number
printf 't3t2i\n1 Nome em Latin-1: S\xe3o Lu\xeds\r\nJo\xe3o Pessoa\r\n' | seed list_reader_fuzzer latin1
printf 'ntt\n2 \xc3\xa9\xe2\x82\xac\xf0\x9f\x8c\xa1\r\n' | seed list_reader_fuzzer utf8

printf '%s' "$coefficients" | seed coefficients_fuzzer one_file
{
    printf '%s' "$coefficients"
    printf '\n#FILE#\n%s' "$(for m in Jan Fev Mar Abr Mai Jun Jul Ago Set Out Nov Dez; do coef_line "$m" 31; done)"
    printf '\n#FILE#\n%s' "$(for m in 001 002 003 004 005 006 007 008 009 010 011 012; do coef_line "$m" 19.25; done)"
} | seed coefficients_fuzzer three_files

printf 'P3\n%s' "$help_points" | seed locations_fuzzer help_points
printf 'S0\n%s' "$stations" | seed locations_fuzzer stations
printf 'P<\n0\r\n' | seed locations_fuzzer empty_list
# Faults once found, one input each: a pipe or a folder in the report's place (the pipe hung the
# run), a link there, a disk too full for the report (the old report was lost), absurd places and
# coefficients (309-digit and -nan columns), a name of megabytes (reduced here to 5,000 bytes).
printf 'P3F\n%s' "$help_points" | seed locations_fuzzer pipe_as_report
printf 'P3D\n%s' "$help_points" | seed locations_fuzzer folder_as_report
printf 'S0L\n%s' "$stations" | seed locations_fuzzer link_as_report
printf 'S0Z\n%s' "$stations" | seed locations_fuzzer full_disk
printf 'P3Z\n%s' "$help_points" | seed locations_fuzzer full_disk_small_report
printf 'P0R\n1\r\n1e308 -7.2 120 Longe\r\n' | seed locations_fuzzer longitude_1e308
printf 'P0R\n1\r\n-45.2 -7.2 1e308 Alto\r\n' | seed locations_fuzzer altitude_1e308
printf 'P0R\n1\r\n-45.2 -95 120 Sul\r\n' | seed locations_fuzzer latitude_beyond_90
printf 'P0R 1e308\n%s' "$help_points" | seed locations_fuzzer coefficients_1e308
printf 'P3R\n1\r\n-45.2 -7.2 120 %s' "$(head -c 5000 /dev/zero | tr '\0' n)" | seed locations_fuzzer name_too_long
printf 'P3R\n1\r\n-45.2 -7.2 120 %s\r\n' "$(head -c 1000 /dev/zero | tr '\0' n)" | seed locations_fuzzer name_longest
printf 'nt\n1 %s' "$(head -c 5000 /dev/zero | tr '\0' n)" | seed list_reader_fuzzer name_too_long

printf -- '-37.5|-9.0|100|Maceió\n%s' "$anomalies" | seed series_fuzzer anomalies
printf -- '-41|-3.5|0|\n0\r\n' | seed series_fuzzer no_rows
printf -- '1e308|-9.0|100|Longe\n%s' "$anomalies" | seed series_fuzzer longitude_1e308
printf -- '-37.5|-9.0|9001|Alto\n%s' "$anomalies" | seed series_fuzzer altitude_above_9000
printf -- '-37.5|-9.0|100|Lugar\n1\r\n1e308 1950 1\r\n' | seed series_fuzzer anomaly_1e308
printf -- '-37.5|-9.0|100|%s\n%s' "$(head -c 1001 /dev/zero | tr '\0' n)" "$anomalies" | seed series_fuzzer name_too_long

# The command line's tables and point files: every separator, quotes over several lines, Latin-1,
# the byte-order mark, decimal commas, and the faults once found (two signs, a long decimal comma,
# a line break or an escape sequence in a name, quotes left open).
printf '%s' "$help_points" | seed place_input_fuzzer point_file
printf 'nome,lon,lat,alt
SÃ£o LuÃ­s,-44.2833,-2.5333,51
"Lagoa ""Azul"", MA",-45.9333,-7.5333,170
' |
    seed place_input_fuzzer csv_quotes
printf 'ï»¿nome;lon;lat;alt
São Luís;-44,2833;-2,5333;51
Teresina;-42,8019;-5,035;74,0
' |
    seed place_input_fuzzer semicolons_latin1_decimal_comma
printf 'lon	lat	alt	nome

-44.2833	-2.5333	51	SÃ£o LuÃ­s
' | seed place_input_fuzzer tabs
printf 'Altitude,LATITUDE,codigo,Name,longitude,nota
51,-2.5333,1,Um,-44.2833,"linha

outra, ""x"""
74,-5.035,2,Dois,-42.8019,
' |
    seed place_input_fuzzer quoted_line_breaks
printf 'lon,lat,alt
+-44.28,-2.53,51
' | seed place_input_fuzzer plus_and_minus
printf 'lon;lat;alt
-44,28333333333333333333333333333333333333333333333333333333333333333333;-2,53;51
' |
    seed place_input_fuzzer long_decimal_comma
printf 'lon,lat,alt,nome
-44.28,-2.53,51,"Patos
Linha falsa"
' | seed place_input_fuzzer line_break_in_a_name
printf '1
-44.28 -2.53 51 Um ]0;falso[2J
' | seed place_input_fuzzer escape_in_a_name
printf 'lon,lat,alt,nome
-44.28,-2.53,51,"Um
-44.28,-2.53,51,x
' | seed place_input_fuzzer quotes_left_open
# A spreadsheet's "Unicode text" larger than every buffer of the reader: once a crash, when the
# first read was copied whole into the smaller buffer of the UTF-16 decoder. The target reads each
# input a second time in blocks of a few bytes, so that these tables, with a character of two
# UTF-16 units and names of three bytes a character in UTF-8 (and a lone surrogate last), pass
# every buffer's edge but the longest line's. Beyond the fuzzed lengths, run whole: a table of 52,000 rows (3.5 MB, and more
# than a line with a block after it once in UTF-8), the 12,000 rows that crashed, big-endian, one
# line of 270,000 characters, and the byte-order mark before 2.2 MB of NUL bytes (a line too long).
utf16() { # utf16 ENCODING PYTHON_EXPRESSION: the text of the expression in ENCODING, with its mark
    python3 -c 'import sys; sys.stdout.buffer.write(("\ufeff" + eval(sys.argv[2])).encode(sys.argv[1], "surrogatepass"))' "$1" "$2"
}
utf16 utf-16-le '"nome\tlon\tlat\talt\r\n" + "Itaú – “Sertão” 🌡\t-36,53\t-7,38\t458\r\n" * 60' |
    seed place_input_fuzzer utf16_table
utf16 utf-16-be '"lon;lat;alt;nome\r\n" + "-37,28;-7,02;250;Patos 🌡\r\n" * 60 + "-37,28;-7,02;250;\ud800\r\n"' |
    seed place_input_fuzzer utf16_big_endian_table_lone_surrogate
utf16 utf-16-le '"nome\tlon\tlat\talt\r\n" + "Itaú – “Sertão”\t-36,53\t-7,38\t458\r\n" * 52000' |
    seed_whole place_input_fuzzer utf16_over_every_buffer
utf16 utf-16-le '"nome,lon,lat,alt\r\n" + "Patos,-37.28,-7.02,250\r\n" * 12000' | seed_whole place_input_fuzzer utf16_12000_rows
utf16 utf-16-be '"lon;lat;alt;nome\r\n" + "-37,28;-7,02;250;Patos\r\n" * 20000' | seed_whole place_input_fuzzer utf16_big_endian
utf16 utf-16-le '"lon,lat,alt,nome\r\n-37.28,-7.02,250," + "n" * 270000 + "\r\n"' |
    seed_whole place_input_fuzzer utf16_line_of_270000_characters
utf16 utf-16-le '"\0" * 1100000' | seed_whole place_input_fuzzer utf16_mark_then_nul_bytes
# The spreadsheet forms: a header in other words, empty rows, no header, the fixtures' encodings.
for fixture in linhas_vazias municipio sem_cabecalho utf16 windows1252 colunas_mantidas lote contorno outras_colunas; do
    seed place_input_fuzzer "planilha_$fixture" <"$root/tests/data/cli/$fixture.csv"
done

# The first byte: piece size (1 + byte % 64) and, in its top two bits, what stands where the save
# goes (0 nothing, 1 an earlier file, 2 a pipe, 3 a link to a pipe). Once a save came back in UTF-8
# and CR LF whatever the file was, a binary file grew by half, and a link to a device was replaced.
printf '\x05Cear\xe1\r\nPiau\xed\r\n' | seed viewer_text_fuzzer latin1_crlf
printf '\x47a\nb\nM\xc3\xaas\n' | seed viewer_text_fuzzer utf8_lf_over_a_file
printf '\x87a\rb\r' | seed viewer_text_fuzzer lone_cr_over_a_pipe
printf '\xc3a\r\nb\nc\r' | seed viewer_text_fuzzer mixed_over_a_link_to_a_pipe
printf '\x01\xef\xbb\xbfX\r\n' | seed viewer_text_fuzzer byte_order_mark
printf '\x02M\xc3\xaas \xc3' | seed viewer_text_fuzzer utf8_cut_off
printf '\x04a\xe2\x80\xa8b\xe2\x80\xa9c\xef\xb7\x90d' | seed viewer_text_fuzzer separators
# A surrogate pair cut between two pieces of a save lost its second half.
printf '\x01\0\0\0\0\0\0\0\xf0\x9f\x8c\xa1' | seed viewer_text_fuzzer pair_cut_between_pieces
{
    printf '\x10'
    for i in $(seq 0 255); do printf "\\x$(printf %02x "$i")"; done
} | seed viewer_text_fuzzer binary
{
    printf '\x3f'
    for i in $(seq 1 1500); do printf 'linha %04d com S\xc3\xa3o Lu\xc3\xads\r\n' "$i"; done
} | seed viewer_text_fuzzer many_lines

picture_seed() { # picture_seed NAME VALUE_BYTES PICTURE
    printf "$2%s" "$3" | seed picture_fuzzer "$1"
}
picture_seed year '\x00\x00\x00\x00\x00\x78\x9e\x40' '###0'
picture_seed month '\x00\x00\x00\x00\x00\x00\x08\x40' '#00'
picture_seed series '\xdb\xf9\x7e\x6a\xbc\x74\x3a\x40' '###0.00'
picture_seed series_whole '\x00\x00\x00\x00\x00\x00\x14\x40' '###0.00'
picture_seed longitude '\x9a\x99\x99\x99\x99\x99\x46\xc0' '###00.00'
picture_seed latitude '\xcd\xcc\xcc\xcc\xcc\xcc\x1c\xc0' '###00.00'
picture_seed altitude '\x00\x00\x00\x00\x00\x00\x5e\x40' '###0000.00'
picture_seed altitude_high '\x00\x00\x00\x00\x00\xc0\x92\x40' '###0000.00'
picture_seed temperature '\xcd\xcc\xcc\xcc\xcc\xcc\x14\xc0' '  ####00.00'
picture_seed half_down '\x00\x00\x00\x00\x00\x00\xc0\x3f' '#.##'
picture_seed half_up '\x00\x00\x00\x00\x00\x00\xd8\x3f' '0.00'
picture_seed huge '\xa0\xc8\xeb\x85\xf3\xcc\xe1\x7f' '#0.0000'
picture_seed negative_zero '\xfc\xa9\xf1\xd2\x4d\x62\x70\xbf' '##0.00 ºC'
picture_seed subnormal '\x6c\x3f\x9a\x5c\x05\x2e\x00\x00' '0.################################'
picture_seed literals '\xa8\x5b\xf3\x57\x34\x6f\x9d\x41' 'R$ #,##0.00.0 fim'

fixed_seed() { # fixed_seed NAME VALUE_BYTES DECIMALS_BYTE
    printf "$2$3" | seed fixed_format_fuzzer "$1"
}
fixed_seed temperature '\xdb\xf9\x7e\x6a\xbc\x74\x3a\x40' '\x02'
fixed_seed eighth '\x00\x00\x00\x00\x00\x00\xc0\x3f' '\x02'
fixed_seed below_half '\x66\x66\x66\x66\x66\x66\x05\x40' '\x02'
fixed_seed negative_zero '\x00\x00\x00\x00\x00\x00\x00\x80' '\x02'
fixed_seed fast_path_end '\x00\x00\x00\x00\x00\x00\x30\x43' '\x00'
fixed_seed huge '\xa0\xc8\xeb\x85\xf3\xcc\xe1\x7f' '\x09'
fixed_seed subnormal '\x01\x00\x00\x00\x00\x00\x00\x00' '\x13'
fixed_seed nan '\x00\x00\x00\x00\x00\x00\xf8\xff' '\x02'

# The refined estimate's data file: one model with stations (one of them without a month) and a
# coast term, the others without stations, and a coast line; a bad line.
residual_model() { # residual_model COAST_SCALE
    printf '9\r\n'
    for area in 1 2 3; do
        for kind in 1 2 3; do
            if [ "$area$kind" = 22 ]; then
                printf '2 2 matern32 80 0.2 300 %s 1.2 3\r\nerror 1 1 1 1 1 1 1 1 1 1 1 1\r\n' "$1"
                if [ "$1" != 0 ]; then
                    for m in 1 2 3 4 5 6 7 8 9 10 11 12; do printf 'drift 0.1 0 0 0.001 0 0 0 0 0 0 -0.5 0.8\r\n'; done
                fi
                printf '82397 -38.53 -3.77 26.5 1 1 1 1 1 1 1 1 1 1 1 1\r\n'
                printf '82392 -40.35 -3.69 108.3 -1 - -1 -1 -1 -1 -1 -1 -1 -1 -1 -1\r\n'
                printf '82392 -40.35 -3.69 108.3 0.5 0.5 0.5 0.5 0.5 0.5 0.5 0.5 0.5 0.5 0.5 0.5\r\n'
            else
                printf '%s %s exponential 100 1 300 0 2 0\r\nerror 0.7 0.7 0.7 0.7 0.7 0.7 0.7 0.7 0.7 0.7 0.7 0.7\r\n' "$area" "$kind"
            fi
        done
    done
    printf '1\r\n3\r\n-38.0 -3.0\r\n-38.5 -3.6\r\n-39.0 -3.2\r\n'
}
residual_model 50 | seed residual_model_fuzzer coast_term
residual_model 0 | seed residual_model_fuzzer no_coast_term
residual_model 50 | sed 's/^82397 -38.53/82397 -380.5/' | seed residual_model_fuzzer bad_longitude
# The shipped file with each model cut to its first six stations and the coast to its first lines.
awk 'NR == 1 { print; next }
     state == "stations" { if (kept++ < 6) print; if (--left == 0) state = ""; next }
     $3 == "matern32" || $3 == "exponential" {
         sub(/\r$/, ""); n = $9; $9 = (n < 6 ? n : 6); print $0 "\r"
         drifts = ($7 + 0 > 0) ? 12 : 0; left = n; kept = 0; state = "head"; next }
     state == "head" { print; state = drifts > 0 ? "drift" : (left > 0 ? "stations" : ""); next }
     state == "drift" { print; if (--drifts == 0) state = (left > 0 ? "stations" : ""); next }
     { print }' "$root/data/residual_model.txt" | head -c 60000 | seed residual_model_fuzzer shipped_cut

# --- Fixtures and shipped data files ---------------------------------------------------------------
# Files in the program's list format: coefficient, station, point and anomaly files.
max_fixture_bytes=65536
list_files() {
    find "$root/tests/data" -type f \( -name '*.med' -o -name '*.max' -o -name '*.min' -o -name '*.pst' \
        -o -name '*.dat' -o -name 'tsm*.txt' \) -print0 2>/dev/null
    find "$root/data" -maxdepth 1 -type f \( -name '*.med' -o -name '*.max' -o -name '*.min' -o -name '*.pst' \
        -o -name '*.dat' -o -name 'tsm*.txt' \) -print0 2>/dev/null
}
while IFS= read -r -d '' file; do
    [ "$(stat -c %s "$file")" -le "$max_fixture_bytes" ] || continue
    rel=${file#"$root"/}
    name=${rel//\//_}
    { printf '\n'; cat "$file"; } | seed list_reader_fuzzer "$name"
    case "$file" in
    *.med | *.max | *.min) seed coefficients_fuzzer "$name" <"$file" ;;
    *.pst) { printf 'S0\n'; cat "$file"; } | seed locations_fuzzer "$name" ;;
    *.dat) { printf 'P1\n'; cat "$file"; } | seed locations_fuzzer "$name" ;;
    *) { printf '\n'; cat "$file"; } | seed series_fuzzer "$name" ;;
    esac
    # An area's three coefficient files as one input, in the order they are loaded.
    if [[ $file == *.med && -f ${file%.med}.max && -f ${file%.med}.min ]]; then
        stem=${file%.med}
        { cat "$file"; printf '\n#FILE#\n'; cat "$stem.max"; printf '\n#FILE#\n'; cat "$stem.min"; } |
            seed coefficients_fuzzer "${name%.med}_three"
    fi
done < <(list_files)

# The expected reports, as the viewer reads and saves them.
for file in "$root"/tests/data/expected/*.txt; do
    [ -f "$file" ] || continue
    { printf '\x07'; cat "$file"; } | seed viewer_text_fuzzer "report_$(basename "$file")"
done

for t in "${targets[@]}"; do
    whole=$([ -d "$out/whole/$t" ] && find "$out/whole/$t" -type f | wc -l || echo 0)
    echo "$t: $(find "$out/$t" -type f | wc -l) seeds, $whole run whole"
done
