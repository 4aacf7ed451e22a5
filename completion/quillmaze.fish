# fish completion for quillmaze: the commands, each command's options, and the files each
# place takes (puzzles .qmz, word lists .txt, pictures .png, pages .pdf).

function __quillmaze_files --argument-names extension
    set -l token (commandline -ct)
    for f in $token*
        if test -d $f
            echo $f/
        else if string match -qi -- "*.$extension" $f
            echo $f
        end
    end
end

set -l commands info grid render print new help
complete -c quillmaze -f
complete -c quillmaze -n "not __fish_seen_subcommand_from $commands" -a info -d 'what a puzzle file holds, as JSON'
complete -c quillmaze -n "not __fish_seen_subcommand_from $commands" -a grid -d "a puzzle's arrangement, as JSON"
complete -c quillmaze -n "not __fish_seen_subcommand_from $commands" -a render -d "a puzzle's play area, as a PNG"
complete -c quillmaze -n "not __fish_seen_subcommand_from $commands" -a print -d 'the printed page, as a PDF'
complete -c quillmaze -n "not __fish_seen_subcommand_from $commands" -a new -d 'a new puzzle of a word list'
complete -c quillmaze -n "not __fish_seen_subcommand_from $commands" -a help -d "the usage, or a command's help"
complete -c quillmaze -n "not __fish_seen_subcommand_from $commands" -l help -s h -d 'print the usage'
complete -c quillmaze -n "not __fish_seen_subcommand_from $commands" -l version -d 'print the version'

# Puzzles: the file to open, and the one each command reads.
complete -c quillmaze -n "not __fish_seen_subcommand_from new; and not __fish_prev_arg_in -o" -a '(__quillmaze_files qmz)'
complete -c quillmaze -n "__fish_seen_subcommand_from new; and not __fish_prev_arg_in -o" -a '(__quillmaze_files txt)'

complete -c quillmaze -n '__fish_seen_subcommand_from grid render print' -l seed -x -d 'seed of the word placement'
complete -c quillmaze -n '__fish_seen_subcommand_from render' -s o -x -a '(__quillmaze_files png)' -d 'the picture to write'
complete -c quillmaze -n '__fish_seen_subcommand_from render' -l key -d 'ring every placed word'
complete -c quillmaze -n '__fish_seen_subcommand_from render' -l zoom -x -a '1 2 3 4 5 6 7 8' -d "times the play area's size"
complete -c quillmaze -n '__fish_seen_subcommand_from print' -s o -x -a '(__quillmaze_files pdf)' -d 'the page to write'
complete -c quillmaze -n '__fish_seen_subcommand_from print' -l solution -d 'outline every placed word'
complete -c quillmaze -n '__fish_seen_subcommand_from print' -l layout -d "the print layout's page"
complete -c quillmaze -n '__fish_seen_subcommand_from print' -l key -d 'answer pages after the puzzles'
complete -c quillmaze -n '__fish_seen_subcommand_from print' -l copies -x -d 'arrangements of each puzzle'
complete -c quillmaze -n '__fish_seen_subcommand_from print' -l paper -x -a 'a4 letter' -d 'the sheet'
complete -c quillmaze -n '__fish_seen_subcommand_from print new' -l strict -d 'exit 3 when a word is left out'
complete -c quillmaze -n '__fish_seen_subcommand_from new' -s o -x -a '(__quillmaze_files qmz)' -d 'the puzzle to write'
complete -c quillmaze -n '__fish_seen_subcommand_from new' -l force -d 'replace a file that is there'
complete -c quillmaze -n '__fish_seen_subcommand_from new' -l size -x -d 'a grid of exactly COLUMNSxROWS'
complete -c quillmaze -n '__fish_seen_subcommand_from new' -l directions -x -d 'the directions words may run in'
complete -c quillmaze -n '__fish_seen_subcommand_from new' -l title -x -d "the print layout's title"
complete -c quillmaze -n '__fish_seen_subcommand_from new' -l lower-case -d 'letters in lower case'
