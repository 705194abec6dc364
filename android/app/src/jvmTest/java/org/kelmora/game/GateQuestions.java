package org.kelmora.game;

import java.util.regex.Matcher;
import java.util.regex.Pattern;

/** What a grown-up does with the gate's question: reads it and works it out. */
final class GateQuestions {
    private static final Pattern QUESTION = Pattern.compile("Ask a grown-up: how much is (\\d+) ([x+]) (\\d+)\\?");

    private GateQuestions() {}

    static int answerTo(String question) {
        Matcher m = QUESTION.matcher(question == null ? "" : question);
        if (!m.matches()) throw new AssertionError("not the gate's question: " + question);
        int a = Integer.parseInt(m.group(1)), b = Integer.parseInt(m.group(3));
        return m.group(2).equals("x") ? a * b : a + b;
    }
}
